// Size and speed of the browser build, for docs/performance.md (measured, never asserted):
// the download (each file gzip -9), page open to the first frame, and frames a second at 540 x 960
// on SwiftShader for a fixed scene (the ready screen of stage 1, real-time) and for the built-in
// player (a fixed 1/60 s step per animation frame). Run by tools/web-measure after make web.
//   RAMPART_WEB_URL, RAMPART_PUPPETEER as for the browser test; RUNS (default 5) page loads.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require(path.join(process.env.RAMPART_PUPPETEER, 'node_modules', 'puppeteer-core'));

const WEB = path.join(__dirname, '..', 'build', 'web');
const RUNS = Number(process.env.RUNS || 5);
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function sizes() {
  let raw = 0, gz = 0;
  for (const f of fs.readdirSync(WEB).sort()) {
    const bytes = fs.readFileSync(path.join(WEB, f));
    const z = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gz += z;
    console.log(`${f.padEnd(14)} ${(bytes.length / 1e6).toFixed(3)} MB, gzip ${(z / 1e6).toFixed(3)} MB`);
  }
  console.log(`${'total'.padEnd(14)} ${(raw / 1e6).toFixed(3)} MB, gzip ${(gz / 1e6).toFixed(3)} MB`);
}

async function launch() {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
                '--no-sandbox', '--disable-dev-shm-usage', '--window-size=540,960'];
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rampart-measure-'));
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                           headless: true, args, userDataDir: profile });
  browser.profile = profile;
  return browser;
}

async function open(browser, query) {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960 });
  await page.goto(process.env.RAMPART_WEB_URL + query, { waitUntil: 'load' });
  await page.waitForFunction('window.rampartShownAt', { timeout: 60000 });
  return page;
}

async function framesPerSecond(page, seconds) {
  const f0 = await page.evaluate(() => [window.rampartStatus().frames, performance.now()]);
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const f1 = await page.evaluate(() => [window.rampartStatus().frames, performance.now()]);
  return (f1[0] - f0[0]) / ((f1[1] - f0[1]) / 1000);
}

async function main() {
  sizes();
  const browser = await launch();
  try {
    // First frame: navigation start to the first frame drawn, on a warm HTTP cache after one load.
    const first = [];
    for (let i = 0; i <= RUNS; ++i) {
      const page = await open(browser, '');
      const t = await page.evaluate(() => window.rampartShownAt);
      if (i > 0) first.push(t);
      await page.close();
    }
    console.log(`first frame after opening: median ${median(first).toFixed(0)} ms (${first.map((t) => t.toFixed(0)).join(', ')})`);

    const ready = await open(browser, '?scene=1');
    await new Promise((r) => setTimeout(r, 2000));
    console.log(`ready screen of stage 1, real time: ${(await framesPerSecond(ready, 10)).toFixed(1)} frames a second`);
    const heap = await ready.evaluate(() => HEAP8.length);
    console.log(`wasm heap: ${(heap / 1048576).toFixed(0)} MB`);
    await ready.close();

    const play = await open(browser, '?autoplay&seed=1');
    await new Promise((r) => setTimeout(r, 3000));
    console.log(`built-in player, one 1/60 s step a frame: ${(await framesPerSecond(play, 10)).toFixed(1)} frames a second`);
    await play.close();
  } finally {
    await browser.close();
    fs.rmSync(browser.profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
