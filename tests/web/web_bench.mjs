// Figures of the browser build in headless Chromium on this machine (not a
// test: it prints, it asserts nothing): what a player downloads (gzip, as
// served), the time from opening the page to the title menu, and the
// game's own milliseconds per frame in the title menu, a Normal game and the
// bonus mode's full pool (a recorded VELTO game played back in the page).
//
// usage: node web_bench.mjs SITE_DIR DESKTOP_BUILD_DIR OUT_DIR [RUNS]
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {canvasShot, launch, open, serve, sleep, tap, waitForLine} from './harness.mjs';

const [site, desktop, out, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 5);
fs.mkdirSync(out, {recursive: true});
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

// ---- download size
// (the licences are fetched only when the player opens them)
let raw = 0, gz = 0;
for (const f of fs.readdirSync(site)) {
  const b = fs.readFileSync(path.join(site, f));
  const z = zlib.gzipSync(b, {level: 9}).length;
  if (f !== 'licenses.html') {
    raw += b.length;
    gz += z;
  }
  console.log(`download ${f}: ${(b.length / 1048576).toFixed(2)} MB, gzip ${(z / 1048576).toFixed(2)} MB`);
}
console.log(`download to play: ${(raw / 1048576).toFixed(2)} MB, gzip ${(gz / 1048576).toFixed(2)} MB`);

const {server, url} = await serve(path.resolve(site));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'dorvane-bench-'));
const browser = await launch(profile);

// The game's busy milliseconds per frame over `ms` of real time.
async function frameCost(page, ms) {
  const a = await page.evaluate(() => [Module.dorvanePresents, Module.dorvaneBusyMs, performance.now()]);
  await sleep(ms);
  const b = await page.evaluate(() => [Module.dorvanePresents, Module.dorvaneBusyMs, performance.now()]);
  const frames = b[0] - a[0];
  return {msPerFrame: (b[1] - a[1]) / frames, fps: frames / ((b[2] - a[2]) / 1000)};
}
const show = (name, c) => console.log(`${name}: ${c.msPerFrame.toFixed(2)} ms per frame (game's own time), ` +
                                      `${c.fps.toFixed(1)} frames per second shown`);

try {
  // ---- load to the title menu (cold cache each time: a fresh page, no-store)
  const loads = [];
  for (let i = 0; i < runs; i++) {
    const {page, lines} = await open(browser, url + '?trace');
    const line = await waitForLine(lines, /dorvane: startup menu (\d+)/, 120000);
    loads.push(Number(/menu (\d+)/.exec(line)[1]) / 1e6);
    if (i < runs - 1) await page.close();
    else {
      console.log(`load to title menu: median ${median(loads).toFixed(0)} ms of ${runs} (${loads.map((x) => x.toFixed(0)).join(' ')})`);
      await sleep(1500);
      show('title menu', await frameCost(page, 8000));
      // ---- a Normal game, idle at first
      await tap(page, 'Enter');
      await sleep(300);
      await tap(page, 'ArrowDown');
      await sleep(300);
      await tap(page, 'Enter');
      await sleep(3000);
      show('Normal game', await frameCost(page, 10000));
      await canvasShot(page, path.join(out, 'bench-normal.png'));
      await page.close();
    }
  }

  // ---- the bonus mode's full pool: a VELTO game recorded by the desktop's
  // simulator, watched in the page from where the pool is full
  const script = path.join(out, 'velto.txt');
  fs.writeFileSync(script, 'wait 10\ntap Enter\nwait 5\ntap Down 21\nwait 5\ntap Enter\nwait 4000\n');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dorvane-velto-'));
  for (const d of ['model', 'image', 'sound']) fs.symlinkSync(path.resolve(desktop, 'run', d), path.join(dir, d));
  const replay = path.join(out, 'velto.dvr');
  spawnSync(path.resolve(desktop, 'src', 'dorvane-sim'), ['--seed', '5', '--script', script, '--record', replay, '--dir', dir]);
  // How long the recorded game is (the tank, left idle, is destroyed): the
  // measurement must end inside it.
  const verified = spawnSync(path.resolve(desktop, 'src', 'dorvane-sim'), ['--replay', replay, '--dir', dir], {encoding: 'utf8'});
  const gameFrames = Number((/(\d+) frames/.exec(verified.stdout + verified.stderr) || [0, 0])[1]);
  fs.rmSync(dir, {recursive: true, force: true});
  if (fs.existsSync(replay) && gameFrames > 0) {
    const {page, lines} = await open(browser, url + '?trace');
    await waitForLine(lines, /dorvane: startup menu/, 120000);
    await page.evaluate((bytes) => { Module.FS.writeFile('/save/bench.dvr', new Uint8Array(bytes)); return Module.dorvaneSaveNow(); },
                        Array.from(fs.readFileSync(replay)));
    await page.goto(url + '?trace&replay=bench.dvr');
    // The pool is full from about frame 460 of the game on; watch from 520
    // at the game's own pace (presents count every update, shown or not).
    const presents = () => page.evaluate(() => Module.dorvanePresents || 0);
    const until = Date.now() + 120000;
    while (Date.now() < until && (await presents()) < 520) await sleep(100);
    const from = await presents();
    const cost = await frameCost(page, Math.min(8000, ((gameFrames - 40 - from) / 60) * 1000));
    const to = await presents();
    await canvasShot(page, path.join(out, 'bench-velto.png'));
    show(`bonus mode, full pool (replay: the page's updates ${from}-${to}, the game has ${gameFrames})`, cost);
    if (to > gameFrames) console.log('bonus mode: the measurement ran past the end of the game; that figure is not the pool\'s');
    await page.close();
  } else {
    console.log('bonus mode: no replay recorded by the simulator');
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
