// The browser build in headless Chromium, as a player meets it: the page
// loads and shows the title menu; it names the licences of what it ships;
// keys start a Normal game; 20 s of
// scripted play; the settings and the high score survive a reload; the
// replay downloads; the replay recorded in the browser verifies with the
// desktop's simulator, and one recorded on the desktop plays as recorded
// in the page; the menus follow the browser's language;
// presents stay at 60 per second on a 120 Hz display; without WebGL 2 the
// page says so.
//
// usage: node web_test.mjs SITE_DIR DESKTOP_BUILD_DIR OUT_DIR
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {canvasShot, launch, open, readSave, serve, sleep, tap, waitForLine} from './harness.mjs';
import {decodePng, litFraction, meanDifference, pictureStats} from './png.mjs';

const [site, desktop, out] = process.argv.slice(2).map((p) => path.resolve(p));
if (!site || !desktop || !out) {
  console.error('usage: node web_test.mjs SITE_DIR DESKTOP_BUILD_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(out, {recursive: true});
let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

const {server, url} = await serve(site);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'dorvane-chromium-'));
let browser = await launch(profile);
try {
  // ---- the page loads and reaches the title menu
  let {page, lines, started} = await open(browser, url + '?trace');
  await waitForLine(lines, /dorvane: startup menu/, 90000);
  const loadMs = Date.now() - started;
  await sleep(500);
  const menuPng = await canvasShot(page, path.join(out, 'web-title-menu.png'));
  const menu = decodePng(menuPng);
  // The menu: light text on black, its items at the top left and the hint
  // at the bottom; neither a blank canvas nor a full picture.
  const items = litFraction(menu, 0.07, 0.09, 0.22, 0.40), hint = litFraction(menu, 0.38, 0.83, 0.80, 0.94);
  const middle = litFraction(menu, 0.2, 0.45, 0.8, 0.75), all = litFraction(menu);
  check('title menu shown', items > 0.04 && hint > 0.03 && middle < 0.005 && all < 0.1,
        `${loadMs} ms to the menu; lit: items ${(items * 100).toFixed(1)} %, hint ${(hint * 100).toFixed(1)} %, ` +
        `middle ${(middle * 100).toFixed(2)} %, all ${(all * 100).toFixed(1)} %`);
  const ownLanguage = await page.evaluate(() => navigator.language);
  const webgl = await page.evaluate(() => !!document.createElement('canvas').getContext('webgl2'));
  check('WebGL 2 in this browser', webgl);

  // ---- the page names what it ships, and the cut face does not carry the
  // original's name (its licence forbids that)
  const notices = await page.evaluate(async () => {
    const a = document.querySelector('#licenses');
    return a ? (await fetch(a.href)).text() : '';
  });
  const named = ['mpg123', 'FreeType', 'zlib', 'meshoptimizer', 'IPA Font License', 'Arm Ltd', 'SunPro', 'Emscripten'];
  const missing = named.filter((n) => !notices.includes(n));
  const face = await page.evaluate(() => {
    try { return Array.from(Module.FS.readFile('/data/font/dorvane-game-gothic.ttf')); } catch (e) { return null; }
  });
  // Its names as Mac (single-byte) and Windows (UTF-16BE) strings.
  const even = face ? Buffer.from(face.length % 2 ? [...face, 0] : face) : Buffer.alloc(0);
  const faceText = even.toString('latin1') + Buffer.from(even).swap16().toString('utf16le');
  check('licences linked from the page', notices.length > 10000 && missing.length === 0,
        missing.length ? `missing: ${missing.join(', ')}` : `${notices.length} characters`);
  check('the cut face has a name of its own', !!face && faceText.includes('Dorvane Game Gothic') && !faceText.includes('IPAGothic'),
        face ? `${face.length} bytes` : 'no /data/font/dorvane-game-gothic.ttf');

  // ---- settings: the music one step down, kept in /save/config
  await tap(page, 'F2');
  await sleep(400);
  await tap(page, 'ArrowLeft');
  await sleep(200);
  await tap(page, 'Escape');
  await sleep(600);
  await page.evaluate(() => Module.dorvaneSaveNow());
  const settings = await readSave(page, 'config/dorvane/settings.ini');
  const settingsText = settings ? Buffer.from(settings).toString('utf8') : '';
  check('settings written', /music_volume\s*=\s*9\d/.test(settingsText), settingsText.split('\n').find((l) => /music/.test(l)) || 'none');

  // ---- keys start a Normal game
  await tap(page, 'Enter');   // Sortie: the mode list
  await sleep(300);
  await tap(page, 'ArrowDown');  // Normal
  await sleep(300);
  await tap(page, 'Enter');   // start
  await sleep(2500);
  const gamePng = await canvasShot(page, path.join(out, 'web-normal-game.png'));
  const game = decodePng(gamePng);
  const diff = meanDifference(menu, game);
  const scene = pictureStats(game);
  check('Normal game started', diff > 20 && scene.colours > 200 && litFraction(game) > 0.5,
        `differs from the menu by ${diff.toFixed(1)}, ${scene.colours} colours`);

  // ---- 20 s of scripted play: drive, turn, fire, bombs, jumps, the view
  const mouse = page.mouse;
  const box = await (await page.$('#canvas')).boundingBox();
  const cx = box.x + box.width / 2, cy = box.y + box.height / 2;
  await mouse.move(cx, cy);
  const playStart = Date.now();
  await page.keyboard.down('KeyW');
  await mouse.down();
  let step = 0;
  while (Date.now() - playStart < 20000) {
    step++;
    await mouse.move(cx + ((step * 37) % 120) - 60, cy + ((step * 13) % 40) - 20, {steps: 2});
    if (step % 7 === 0) await tap(page, 'KeyX', 60);
    if (step % 11 === 0) await tap(page, 'Space', 200);
    if (step % 13 === 0) { await page.keyboard.down('KeyA'); await sleep(300); await page.keyboard.up('KeyA'); }
    if (step % 17 === 0) await tap(page, 'KeyQ', 60);
    await sleep(150);
  }
  await mouse.up();
  await page.keyboard.up('KeyW');
  await canvasShot(page, path.join(out, 'web-after-20s.png'));
  const presents = await page.evaluate(() => Module.dorvanePresents || 0);
  check('20 s of play presented frames', presents > 300, `${presents} presents since start`);

  // ---- the game ends: idle until the tank is destroyed, dismiss the end screen
  let last = null;
  const idleUntil = Date.now() + 240000;
  while (!last && Date.now() < idleUntil) {
    await sleep(4000);
    await tap(page, 'Enter');  // ignored during play; dismisses the end screen
    last = await readSave(page, 'last.dvr');
  }
  check('replay recorded in the browser', !!last, last ? `${last.length} bytes` : 'no /save/last.dvr');
  await sleep(1000);
  await page.evaluate(() => Module.dorvaneSaveNow());
  const scores = await readSave(page, 'savedata.dat');
  check('high scores written', !!scores);
  // Play changes settings too (the view the player left the game in).
  const settingsBefore = await readSave(page, 'config/dorvane/settings.ini');

  // ---- everything survives a reload (IndexedDB)
  await page.close();
  ({page, lines} = await open(browser, url + '?trace'));
  await waitForLine(lines, /dorvane: startup menu/, 90000);
  const scoresAfter = await readSave(page, 'savedata.dat');
  const settingsAfter = await readSave(page, 'config/dorvane/settings.ini');
  const lastAfter = await readSave(page, 'last.dvr');
  const same = (a, b) => !!a && !!b && Buffer.from(a).equals(Buffer.from(b));
  check('high scores survive a reload', same(scores, scoresAfter));
  check('settings survive a reload', same(settingsBefore, settingsAfter));
  check('replay survives a reload', same(last, lastAfter));
  // "Download last replay" hands the player that file.
  const downloaded = path.join(out, 'dorvane-last.dvr');
  fs.rmSync(downloaded, {force: true});
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: out});
  await page.click('#download');
  for (let i = 0; i < 100 && !fs.existsSync(downloaded); i++) await sleep(100);
  check('the last replay downloads from the page', fs.existsSync(downloaded) && same(last, fs.readFileSync(downloaded)));
  await page.close();

  // ---- ... and a browser restart
  await browser.close();
  browser = await launch(profile);
  ({page, lines} = await open(browser, url + '?trace'));
  await waitForLine(lines, /dorvane: startup menu/, 90000);
  check('high scores survive a browser restart', same(scores, await readSave(page, 'savedata.dat')));
  await page.close();

  // ---- the browser's replay verifies on the desktop
  if (last) {
    const file = path.join(out, 'web-last.dvr');
    fs.writeFileSync(file, Buffer.from(last));
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dorvane-verify-'));
    for (const d of ['model', 'image', 'sound']) fs.symlinkSync(path.join(desktop, 'run', d), path.join(dir, d));
    const sim = spawnSync(path.join(desktop, 'src', 'dorvane-sim'), ['--replay', file, '--dir', dir], {encoding: 'utf8'});
    check('browser replay verifies with dorvane-sim --replay', sim.status === 0,
          (sim.stdout + sim.stderr).trim().split('\n').slice(-2).join(' | '));
    fs.rmSync(dir, {recursive: true, force: true});
  }

  // ---- and the other way: a game recorded on the desktop, given to the
  // page's "Watch a replay…", plays in the browser exactly as recorded
  {
    const sim = path.join(desktop, 'src', 'dorvane-sim');
    const script = path.join(path.dirname(new URL(import.meta.url).pathname), '..', 'sim', 'scripts', 'easy_drive_abort.txt');
    const file = path.join(out, 'desktop.dvr');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dorvane-record-'));
    for (const d of ['model', 'image', 'sound']) fs.symlinkSync(path.join(desktop, 'run', d), path.join(dir, d));
    spawnSync(sim, ['--seed', '5', '--script', script, '--record', file, '--dir', dir]);
    const desk = spawnSync(sim, ['--replay', file, '--dir', dir], {encoding: 'utf8'});
    fs.rmSync(dir, {recursive: true, force: true});
    const recorded = (/(\d+ frames, score \d+)/.exec(desk.stdout + desk.stderr) || [])[1];
    let watched = '';
    try {
      ({page, lines} = await open(browser, url + '?trace'));
      await waitForLine(lines, /dorvane: startup menu/, 90000);
      const upload = await page.$('#upload');
      await Promise.all([page.waitForNavigation({timeout: 60000}), upload.uploadFile(file)]);
      watched = await waitForLine(lines, /played as recorded|diverges|watch\.dvr:/, 240000);
      await page.close();
    } catch (e) {
      watched = String(e.message || e).split('\n')[0];
    }
    check('a desktop replay watched in the page plays as recorded',
          !!recorded && watched.includes('played as recorded: ' + recorded),
          `desktop: ${recorded || 'no replay'}; page: ${watched}`);
  }

  // ---- 60 game updates per second on a 120 Hz display
  for (const hz of [120, 144]) {
    ({page, lines} = await open(browser, url + '?trace', {hz}));
    await waitForLine(lines, /dorvane: startup menu/, 90000);
    await sleep(1000);
    const a = await page.evaluate(() => [Module.dorvanePresents, performance.now()]);
    await sleep(10000);
    const b = await page.evaluate(() => [Module.dorvanePresents, performance.now()]);
    const rate = (b[0] - a[0]) / ((b[1] - a[1]) / 1000);
    // Exactly 60 on a quiet machine; a stall of more than three frames (a
    // busy machine) restarts the grid, as on the desktop, and costs frames.
    // A display-driven loop would give 120 or 144, a skipping one 30 or 48.
    check(`60 updates per second at ${hz} Hz`, rate > 58.5 && rate < 60.3, `${rate.toFixed(2)} per second`);
    await page.close();
  }

  // ---- the menus speak the browser's language: Japanese for a browser that
  // prefers it, English for one that prefers English
  const menus = {};
  for (const [name, languages] of [['ja', ['ja-JP', 'en-US']], ['en', ['en-GB', 'ja']]]) {
    ({page, lines} = await open(browser, url + '?trace', {languages}));
    await waitForLine(lines, /dorvane: startup menu/, 90000);
    await sleep(500);
    menus[name] = decodePng(await canvasShot(page, path.join(out, `web-title-menu-${name}.png`)));
    await page.close();
  }
  // The first page (the browser's own language) showed one of the two.
  const itemsDiffer = (a, b) => meanDifference(a, b, 0.05, 0.09, 0.7, 0.40);
  const apart = itemsDiffer(menus.ja, menus.en);
  const toJa = itemsDiffer(menu, menus.ja), toEn = itemsDiffer(menu, menus.en);
  const own = Math.min(toJa, toEn) < apart / 4 ? (toJa < toEn ? 'ja' : 'en') : 'neither';
  const expected = /^ja/.test(ownLanguage) ? 'ja' : 'en';
  check('the menus follow the browser\'s language', apart > 3 && own === expected,
        `Japanese and English menus differ by ${apart.toFixed(1)}; this browser (${ownLanguage}) showed ${own}`);

  // ---- a browser without WebGL 2 gets a message, not a black box
  await browser.close();
  browser = await launch(profile, ['--disable-3d-apis']);
  ({page, lines} = await open(browser, url));
  await sleep(1500);
  const message = await page.$eval('#status', (e) => e.textContent);
  const shown = await page.$eval('#overlay', (e) => !e.classList.contains('hidden'));
  check('without WebGL 2 the page says so', shown && /WebGL 2/.test(message), message);
  await canvasShot(page, path.join(out, 'web-no-webgl2.png'));
} catch (e) {
  failed++;
  console.log('FAIL ' + (e.stack || e));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
