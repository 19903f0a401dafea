// Shared by the browser tests and the figures: a static server for the
// built page, Debian's Chromium through puppeteer-core, and the game's
// console lines.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.txt': 'text/plain; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
};

// Serves `root` on a free loopback port, gzip-compressed as a static host
// would (the figures count what goes over the wire). Paths outside root 404.
export function serve(root) {
  const cache = new Map();
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const rel = decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname);
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    let body = cache.get(file);
    if (!body) {
      body = zlib.gzipSync(fs.readFileSync(file), {level: 9});
      cache.set(file, body);
    }
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Encoding': 'gzip', 'Content-Length': body.length, 'Cache-Control': 'no-store',
    });
    res.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({server, url: `http://127.0.0.1:${server.address().port}/`}));
  });
}

export async function launch(userDataDir, extraArgs = []) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir,
    args: [...extraArgs,
      '--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--autoplay-policy=no-user-gesture-required', '--window-size=700,620',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows',
    ],
    defaultViewport: {width: 680, height: 600},
    protocolTimeout: 600000,
  });
}

// Opens the page and collects the game's console lines.
// `languages` stands in for the browser's preferred languages.
export async function open(browser, url, {hz = 0, languages = null} = {}) {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  if (hz) await page.evaluateOnNewDocument((h) => { window.dorvaneTestRefreshHz = h; }, hz);
  if (languages) {
    await page.evaluateOnNewDocument((l) => {
      Object.defineProperty(navigator, 'languages', {get: () => l});
      Object.defineProperty(navigator, 'language', {get: () => l[0]});
    }, languages);
  }
  const started = Date.now();
  await page.goto(url, {waitUntil: 'load', timeout: 120000});
  return {page, lines, started};
}

export async function waitForLine(lines, pattern, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const hit = lines.find((l) => pattern.test(l));
    if (hit) return hit;
    if (Date.now() > until) throw new Error(`no console line ${pattern} in ${timeoutMs} ms; got:\n` + lines.slice(-20).join('\n'));
    await new Promise((r) => setTimeout(r, 50));
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Keys go to the page as real key events (the game reads KeyboardEvent.code).
export async function tap(page, key, holdMs = 120) {
  await page.keyboard.down(key);
  await sleep(holdMs);
  await page.keyboard.up(key);
  await sleep(120);
}

export async function readSave(page, name) {
  return page.evaluate((n) => {
    try { return Array.from(Module.FS.readFile('/save/' + n)); } catch (e) { return null; }
  }, name);
}

// What the canvas shows, as statistics of its pixels (from a screenshot).
export async function canvasShot(page, file) {
  const canvas = await page.$('#canvas');
  return canvas.screenshot({path: file});
}
