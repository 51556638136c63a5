// The browser build in a real browser (Chromium headless on SwiftShader, driven by puppeteer-core).
// Run by scripts/web-test (`make web-test`), which serves build/web and hands over:
//   RAMPART_WEB_URL        the page's address
//   RAMPART_PUPPETEER      the folder puppeteer-core is installed in
//   RAMPART_REFERENCE_PNG  the desktop build's ready screen at 540 x 960
//   RAMPART_EXPECTED       JSON: seed -> the desktop build's autoplay summary for stage 1
//   RAMPART_OUT            where the browser's screenshot goes
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require(path.join(process.env.RAMPART_PUPPETEER, 'node_modules', 'puppeteer-core'));

const URL_BASE = process.env.RAMPART_WEB_URL;
const OUT = process.env.RAMPART_OUT;
const EXPECTED = JSON.parse(process.env.RAMPART_EXPECTED);
const WIDTH = 540, HEIGHT = 960;
// Autoplayed runs: eight fixed 1/60 s steps per animation frame, only the last drawn.
const FAST = 'frame-steps=8';

const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}

async function launch(profile) {
  // No sandbox: it loads only the local page, and CI containers often cannot give Chromium one.
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
                '--no-sandbox', '--disable-dev-shm-usage', '--autoplay-policy=no-user-gesture-required',
                `--window-size=${WIDTH},${HEIGHT}`];
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
                            userDataDir: profile, protocolTimeout: 120000 });
}

// A page with its console collected; opened on the game with the given address options.
async function openGame(browser, query, { touch = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: WIDTH, height: HEIGHT, hasTouch: touch, isMobile: touch });
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push('page error: ' + e.message));
  const opened = Date.now();
  await page.goto(URL_BASE + (query ? '?' + query : ''), { waitUntil: 'load' });
  await page.waitForFunction('window.rampartShownAt', { timeout: 60000 });
  page.shownAfterMs = Date.now() - opened;
  return page;
}

const status = (page) => page.evaluate(() => window.rampartStatus());
const waitFor = (page, fn, timeout, ...args) => page.waitForFunction(fn, { timeout, polling: 100 }, ...args);
const summaryOf = (page) => page.lines.map((l) => { try { return JSON.parse(l); } catch (e) { return null; } })
  .find((j) => j && j.frames !== undefined && j.stagesCleared !== undefined);

// RGBA pixels of a PNG (base64), decoded by the browser, scaled to w x h.
async function pixels(page, base64, w, h) {
  return page.evaluate(async (b64, w, h) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = w; c.height = h;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0, w, h);
    return Array.from(g.getImageData(0, 0, w, h).data);
  }, base64, w, h);
}

function distinctColours(rgba) {
  const seen = new Set();
  for (let i = 0; i < rgba.length; i += 4) seen.add((rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]);
  return seen.size;
}

// Mean absolute difference per channel (0 to 255) of two equally sized pictures.
function meanDifference(a, b) {
  let sum = 0, n = 0;
  for (let i = 0; i < a.length; i += 4)
    for (let k = 0; k < 3; ++k) { sum += Math.abs(a[i + k] - b[i + k]); ++n; }
  return sum / n;
}

async function readyScreen(browser) {
  const page = await openGame(browser, 'seed=1', { touch: true });  // the desktop's picture is of seed 1
  check(page.shownAfterMs < 30000, `the page drew its first frame (${page.shownAfterMs} ms after opening)`);
  await waitFor(page, () => { const s = window.rampartStatus(); return s && s.state === 'Ready'; }, 30000);
  await new Promise((r) => setTimeout(r, 1500));  // the title's entrance settles
  const shot = await page.screenshot({ encoding: 'base64' });
  fs.writeFileSync(path.join(OUT, 'ready.png'), Buffer.from(shot, 'base64'));
  const mine = await pixels(page, shot, WIDTH, HEIGHT);
  const colours = distinctColours(mine);
  check(colours > 2000, `the ready screen is a picture of many colours (${colours})`);
  // Loosely: the same screen as the desktop build at a coarse grid (animations and filtering differ).
  const reference = fs.readFileSync(process.env.RAMPART_REFERENCE_PNG).toString('base64');
  const a = await pixels(page, shot, 27, 48), b = await pixels(page, reference, 27, 48);
  const diff = meanDifference(a, b);
  check(diff < 35, `the ready screen looks like the desktop build's (mean difference ${diff.toFixed(1)} of 255)`);

  // The whole screen is the tap-to-play button: a touch tap starts the run.
  await page.touchscreen.tap(WIDTH / 2, HEIGHT * 0.65);
  let started = true;
  try {
    await waitFor(page, () => { const s = window.rampartStatus(); return s && s.state !== 'Ready'; }, 20000);
  } catch (e) {
    started = false;
  }
  const s = await status(page);
  check(started && s.state === 'Playing', `a touch tap on tap-to-play starts a run (state ${s.state})`);

  // Hiding the page pauses the game and saves into IndexedDB at once.
  const before = await page.evaluate(() => ({ syncs: Module.rampartSaves.syncs, persist: Module.rampartSaves.persist }));
  check(before.persist, 'the save folder is kept in IndexedDB');
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  let synced = true;
  try {
    await waitFor(page, (n) => Module.rampartSaves.syncs > n && !Module.rampartSaves.busy, 10000, before.syncs);
  } catch (e) {
    synced = false;
  }
  const f1 = (await status(page)).frames;
  await new Promise((r) => setTimeout(r, 500));
  const f2 = (await status(page)).frames;
  check(synced, 'hiding the page saved into IndexedDB');
  check(f1 === f2, `no frames run while the page is hidden (${f1} then ${f2})`);
  check(page.lines.some((l) => l.includes('page hidden; game paused')), 'the game says it paused');
  await page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitFor(page, (n) => window.rampartStatus().frames > n, 10000, f2);
  check(true, 'frames run again once the page is shown');
  const waiting = await page.evaluate(() => window.rampartShown('PauseScreen') && window.rampartStatus().state);
  check(waiting === 'Playing', `back on the page the run waits under the pause screen (${waiting})`);
  await page.touchscreen.tap(WIDTH / 2, HEIGHT * 0.65);
  let resumed = true;
  await waitFor(page, () => !window.rampartShown('PauseScreen'), 10000).catch(() => { resumed = false; });
  check(resumed, 'a tap takes the pause screen away and the run goes on');
  await page.close();
}

// Without IndexedDB (private modes) the game says so once and plays on; the network follows the
// browser's online state.
async function noIndexedDb(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: WIDTH, height: HEIGHT });
  await page.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { get: () => undefined }));
  await page.goto(URL_BASE, { waitUntil: 'load' });
  await page.waitForFunction('window.rampartShownAt', { timeout: 60000 });
  const shown = await page.evaluate(() => ({ text: document.getElementById('message').textContent,
                                             visible: document.getElementById('message').style.display !== 'none' }));
  check(shown.visible && /keeps no saves/.test(shown.text), `without IndexedDB the page says so ("${shown.text}")`);
  const f = (await status(page)).frames;
  await waitFor(page, (n) => window.rampartStatus().frames > n + 10, 10000, f);
  check(true, 'and the game plays on');
  check((await status(page)).online === true, 'the game sees the network while the browser is online');
  await page.setOfflineMode(true);
  const offline = await page.evaluate(() => window.rampartStatus().online);
  check(offline === false, 'and no network once the browser is offline');
  await page.setOfflineMode(false);

  // A desktop browser: Space taps; the browser's back button is the game's back key.
  await waitFor(page, () => window.rampartStatus().state === 'Ready', 30000);
  await page.keyboard.press('Space');
  let spaced = true;
  await waitFor(page, () => window.rampartStatus().state === 'Playing', 10000).catch(() => { spaced = false; });
  check(spaced, 'Space starts a run');
  check(!(await page.evaluate(() => window.rampartShown('Canvas/Quit'))), 'no quit question before the back key');
  await page.evaluate(() => history.back());
  let asked = true;
  await waitFor(page, () => window.rampartShown('Canvas/Quit'), 10000).catch(() => { asked = false; });
  check(asked, "the browser's back button asks whether to quit, as the back key does");
  await page.close();
}

// A tap at a point of the 1080 x 1920 game canvas (the page is 9:16, so it fills it).
async function tapCanvas(page, x, y) {
  await page.mouse.click(x * WIDTH / 1080, y * HEIGHT / 1920);
}
const QUIT_YES = [340, 1110], QUIT_NO = [740, 1110];  // the quit question's buttons
const noticeText = (page) => page.evaluate(() => {
  const box = document.getElementById('notice');
  return box && box.style.display !== 'none' ? box.textContent : '';
});
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Taps a shown widget at its middle, or `beyond` CSS px past its right (or bottom) edge; by touch
// or by mouse. False when the widget is not shown.
async function tapWidget(page, widget, { beyond = 0, side = 'right', touch = false } = {}) {
  const r = await page.evaluate((w) => window.rampartRect(w), widget);
  if (!r) return false;
  let x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
  if (beyond && side === 'right') x = r.x1 + beyond;
  if (beyond && side === 'bottom') y = r.y1 + beyond;
  if (touch) await page.touchscreen.tap(x, y); else await page.mouse.click(x, y);
  return true;
}
const shownSoon = (page, widget, timeout = 10000) =>
  waitFor(page, (w) => window.rampartShown(w), timeout, widget).then(() => true, () => false);

// The shop, reached from the ready screen by its button; then each car tapped saves at once (the
// car chosen), each tap after the last one's preview swap.
async function openShop(page, touch) {
  await tapWidget(page, 'Canvas/Shop', { touch });
  return shownSoon(page, 'ShopCanvas/Tabs', 20000);
}
async function chooseCars(page, cars, touch) {
  for (const car of cars) {
    const list = car <= 4 ? 'NormalList' : car <= 9 ? 'UniqueList' : 'SpecialList';
    await tapWidget(page, `ShopCanvas/Lists/${list}/Viewport/Content/${car}`, { touch });
    await sleep(900);
  }
}

// Back asks whether to quit; no asks again at the next back; a back with the question up leaves,
// and so does yes, back past the game, or to a screen that offers to play again.
async function quitAndBack(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: WIDTH, height: HEIGHT });
  const before = URL_BASE + 'no-such-page';
  const ready = () => waitFor(page, () => window.rampartStatus() && window.rampartStatus().state === 'Ready', 60000);
  await page.goto(before);
  await page.goto(URL_BASE, { waitUntil: 'load' });
  await ready();
  // Shown, and a moment later settled enough to take a tap.
  const asked = () => waitFor(page, () => window.rampartShown('Canvas/Quit'), 10000).then(() => sleep(800)).then(() => true, () => false);
  const left = () => waitFor(page, (u) => location.href === u, 10000, before).then(() => true, () => false);

  await page.evaluate(() => history.back());
  check(await asked(), 'back asks whether to quit');
  await tapCanvas(page, ...QUIT_NO);
  await waitFor(page, () => !window.rampartShown('Canvas/Quit'), 10000).catch(() => {});
  await sleep(500);
  await page.evaluate(() => history.back());
  check(await asked(), 'after no, the next back asks again');
  await page.evaluate(() => history.back());
  check(await left(), 'a back with the quit question up leaves the game');

  // Yes goes back past the game.
  await page.goto(URL_BASE, { waitUntil: 'load' });
  await ready();
  await page.evaluate(() => history.back());
  await asked();
  await tapCanvas(page, ...QUIT_YES);
  check(await left(), 'yes on the quit question leaves the game');
  await page.close();

  // With nothing to go back to, yes ends on a screen that plays again.
  // (A tab that opened on the game; Escape is a desktop keyboard's back key.)
  const alone = await openGame(browser, '');
  await waitFor(alone, () => window.rampartStatus().state === 'Ready', 30000);
  await (await alone.createCDPSession()).send('Page.resetNavigationHistory');
  await alone.keyboard.press('Escape');
  await waitFor(alone, () => window.rampartShown('Canvas/Quit'), 10000).catch(() => {});
  await sleep(800);
  await tapCanvas(alone, ...QUIT_YES);
  await waitFor(alone, () => document.getElementById('notice').style.display === 'flex', 10000).catch(() => {});
  const text = await noticeText(alone);
  check(/Thanks for playing/.test(text), `yes with nowhere to go back to thanks the player ("${text}")`);
  await Promise.all([alone.waitForNavigation({ timeout: 30000 }), alone.click('#notice-button')]);
  await alone.waitForFunction('window.rampartShownAt', { timeout: 60000 });
  const s = await status(alone);
  check(s && s.frames > 0, 'and its button starts the game again');
  await alone.close();
}

// A phone held sideways: a tap asks to turn it upright and plays nothing; held upright, the first
// tap asks for the whole screen and the upright lock, and a refusal changes nothing.
async function sideways(browser) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.rampartAsked = [];
    Element.prototype.requestFullscreen = () => { window.rampartAsked.push('fullscreen'); return Promise.reject(new Error('refused')); };
    if (!navigator.storage) return;
    const persist = navigator.storage.persist.bind(navigator.storage);
    navigator.storage.persist = () => { window.rampartAsked.push('persist'); return persist(); };
  });
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true });
  await page.goto(URL_BASE, { waitUntil: 'load' });
  await page.waitForFunction('window.rampartShownAt', { timeout: 60000 });
  await waitFor(page, () => window.rampartStatus().state === 'Ready', 30000);
  await page.touchscreen.tap(422, 250);
  const hint = await page.evaluate(() => document.getElementById('message').textContent);
  check(/Turn your phone upright/.test(hint), `a tap on a phone held sideways asks to turn it upright ("${hint}")`);
  await sleep(500);
  check((await status(page)).state === 'Ready', 'and starts no run');
  await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
  await sleep(500);
  await page.touchscreen.tap(195, 560);
  const started = await waitFor(page, () => window.rampartStatus().state === 'Playing', 10000).then(() => true, () => false);
  check(started, 'held upright, a tap plays');
  const asked = await page.evaluate(() => window.rampartAsked);
  check(asked.includes('fullscreen') && asked.includes('persist'),
        `the first tap asks for the whole screen and for lasting storage (${asked.join(', ')})`);
  check(page.errors.length === 0, `a refused whole screen fails quietly (${page.errors.join('; ') || 'no page errors'})`);
  await page.close();
}

// When each file of the save folder was last written: in IndexedDB, and in the page's own copy.
const saveStamps = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const local = {};
  for (const f of FS.readdir('/save')) {
    if (f[0] !== '.') local['/save/' + f] = FS.stat('/save/' + f).mtime.getTime();
  }
  const open = indexedDB.open('/save');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const kept = {};
    const cursor = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
    cursor.onsuccess = () => {
      const c = cursor.result;
      if (!c) { open.result.close(); resolve({ local, kept }); return; }
      if (c.value.contents) kept[c.key] = c.value.timestamp.getTime();
      c.continue();
    };
  };
}));
// The same save (the database and its log; the text log may have a line more).
const sameStamps = (a, b) => {
  const save = (m) => JSON.stringify(Object.entries(m).filter(([f]) => /save\.db/.test(f)).sort());
  return save(a) === save(b);
};

// A full storage: the game plays on, says so, keeps the last good save, and saves again once
// there is room.
async function fullStorage(browser) {
  const page = await openGame(browser, '');
  const ready = () => waitFor(page, () => window.rampartStatus().state === 'Ready', 30000);
  // A run that ends on the first obstacle, and its restart: the next run's set-up saves, with the
  // run's analytics events on top (the save folder grows).
  const crashAndRestart = async () => {
    await ready();
    await tapWidget(page, 'Canvas/TapToPlay');
    if (!(await shownSoon(page, 'Canvas/Fail/Restart', 30000))) return false;
    await sleep(300);
    await tapWidget(page, 'Canvas/Fail/Restart');
    await ready();
    await waitFor(page, () => !Module.rampartSaves.busy, 10000).catch(() => {});
    return true;
  };
  const failed = () => page.evaluate(() => Module.rampartSaves.writes.filter((w) => !w.ok).length);
  const failures = async (n) => {
    for (let i = 0; i < 6 && (await failed()) < n; ++i) await crashAndRestart();
    return (await failed()) >= n;
  };
  check(await crashAndRestart() && (await page.evaluate(() => Module.rampartSaves.writes.some((w) => w.ok))),
        "a run's end is saved into IndexedDB");
  const cdp = await page.createCDPSession();
  const origin = new URL(URL_BASE).origin;
  await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
  check(await failures(1), 'with the storage full, saves fail and the game notices');
  const good = (await saveStamps(page)).kept;
  await failures(2);
  const during = await page.evaluate(() => ({ shown: window.rampartShown('Services/SaveNotice'), frames: window.rampartStatus().frames }));
  check(during.shown, "the game's save notice tells the player");
  await sleep(500);
  check((await status(page)).frames > during.frames, 'and the game plays on');
  const now = await saveStamps(page);
  check(sameStamps(now.kept, good) && !sameStamps(now.kept, now.local),
        'the last good save stays in IndexedDB as it was while newer progress waits');
  await cdp.send('Storage.overrideQuotaForOrigin', { origin });
  await crashAndRestart();
  const back = await waitFor(page, () => !Module.rampartSaves.failing && !Module.rampartSaves.busy, 30000).then(() => true, () => false);
  const gone = await waitFor(page, () => !window.rampartShown('Services/SaveNotice'), 10000).then(() => true, () => false);
  await page.evaluate(() => Module._rampart_page_hidden(1));  // pause, so no save runs while we look
  await waitFor(page, () => !Module.rampartSaves.busy && !Module.rampartSaves.again, 10000).catch(() => {});
  const after = await saveStamps(page);
  check(back && sameStamps(after.kept, after.local),
        'once there is room again, the saves reach IndexedDB again');
  check(gone, 'and the notice goes');
  await page.close();
}

// The server sends the compressed copies make web wrote, as what they hold.
async function compressedFiles() {
  const get = (file, encodings) => new Promise((resolve, reject) => {
    http.get(URL_BASE + file, { headers: { 'Accept-Encoding': encodings } }, (res) => {
      let bytes = 0;
      res.on('data', (d) => { bytes += d.length; });
      res.on('end', () => resolve({ coding: res.headers['content-encoding'] || 'none', type: res.headers['content-type'], bytes }));
    }).on('error', reject);
  });
  for (const [encodings, want] of [['gzip, deflate, br', 'br'], ['gzip', 'gzip'], ['identity', 'none']]) {
    const r = await get('rampart.wasm?v=1', encodings);
    check(r.coding === want && r.type === 'application/wasm',
          `asked for ${encodings}, the program comes as ${r.coding} (${r.type}, ${r.bytes} bytes)`);
  }
}

// Installable, and a second visit plays offline from the copy the service worker keeps.
async function installAndOffline(browser) {
  const page = await openGame(browser, '');
  await waitFor(page, () => navigator.serviceWorker && navigator.serviceWorker.controller, 20000).catch(() => {});
  const { installabilityErrors } = await (await page.createCDPSession()).send('Page.getInstallabilityErrors');
  const errors = installabilityErrors.map((e) => e.errorId);
  check(errors.length === 0, `the browser finds the page installable (${errors.join(', ') || 'no errors'})`);
  await page.setOfflineMode(true);
  const reloaded = await page.reload({ waitUntil: 'load' }).then(() => page.waitForFunction('window.rampartShownAt', { timeout: 30000 }))
    .then(() => waitFor(page, () => window.rampartStatus().state === 'Ready', 30000)).then(() => true, () => false);
  check(reloaded, 'offline, a second visit plays from the copy the service worker keeps');
  await page.setOfflineMode(false);
  await page.close();
}

async function autoplay(browser, seed, whileRunning) {
  const page = await openGame(browser, `autoplay&stages=1&seed=${seed}&${FAST}`);
  const alongside = whileRunning ? await whileRunning(page) : null;
  const deadline = Date.now() + 240000;
  while (!summaryOf(page) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 250));
  const got = summaryOf(page);
  const want = EXPECTED[String(seed)];
  const same = got && got.stage === want.stage && got.gem === want.gem && got.stagesCleared === want.stagesCleared &&
    got.gemsCollected === want.gemsCollected;
  check(same, `seed ${seed}: the built-in player clears stage 1 as on the desktop ` +
    `(browser ${JSON.stringify(got)}, desktop ${JSON.stringify(want)})`);
  if (got) {
    // A little later every save has reached IndexedDB.
    await waitFor(page, () => !Module.rampartSaves.busy && !Module.rampartSaves.again, 10000);
  }
  page.alongside = alongside;
  return page;
}

// A phone upright (390 x 844 CSS px at 3x): a finger just beside a small button still presses it
// (the settings' sound switch is drawn 43 CSS px wide, a shop tab 38 px tall; each presses within
// 48). The page stays open as the player's first tab; its shop taps save, which the save checks use.
async function thumbTaps(browser) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    Element.prototype.requestFullscreen = () => Promise.reject(new Error('not in this test'));
  });
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  await page.goto(URL_BASE, { waitUntil: 'load' });
  await page.waitForFunction('window.rampartShownAt', { timeout: 60000 });
  await waitFor(page, () => window.rampartStatus().state === 'Ready', 30000);
  await sleep(500);
  await tapWidget(page, 'Canvas/Settings', { touch: true });
  check(await shownSoon(page, 'Canvas/Settings/Submenu/SoundSwitch/On'), 'a tap on the gear opens the settings');
  await sleep(800);  // the menu has unfolded
  await tapWidget(page, 'Canvas/Settings/Submenu/SoundSwitch', { touch: true, beyond: 1.5 });
  const muted = await shownSoon(page, 'Canvas/Sound/Off', 5000);
  check(muted && (await status(page)).state === 'Ready',
        'a tap 1.5 CSS px beside the sound switch turns the sound off (and starts no run)');
  check(await openShop(page, true), 'the shop opens by touch');
  await sleep(500);
  await tapWidget(page, 'ShopCanvas/Tabs/Unique', { touch: true, beyond: 3, side: 'bottom' });
  check(await shownSoon(page, 'ShopCanvas/Lists/UniqueList', 5000), 'a tap 3 CSS px below the SPORT tab opens it');
  check(await shownSoon(page, 'ShopCanvas/Buttons/Play', 5000), 'and the PLAY button stays at the bottom');
  await chooseCars(page, [5, 6, 7, 8, 9], true);
  await waitFor(page, () => !Module.rampartSaves.busy && !Module.rampartSaves.again, 10000).catch(() => {});
  return page;
}

// A second tab while the game plays in a first: it says so and starts nothing, so it cannot write
// an old copy over the first's progress.
async function secondTab(browser, first) {
  const tab = await browser.newPage();
  await tab.setViewport({ width: WIDTH, height: HEIGHT });
  await tab.goto(URL_BASE, { waitUntil: 'load' });
  await waitFor(tab, () => window.rampartOtherTab, 10000).catch(() => {});
  const text = await noticeText(tab);
  check(/open in another tab/.test(text), `a second tab says the game is open in another tab ("${text}")`);
  // Back in front, the first tab waits for a tap (it paused while hidden), which goes no further.
  await first.bringToFront();
  await first.mouse.click(WIDTH / 2, HEIGHT / 2);
  return tab;
}

// Once the first tab has closed, a tap in the second plays on from the first's newest save (the
// sound the first turned off). Returns how the game stood there.
async function takeOver(tab, first) {
  check(!(await tab.evaluate(() => Module.calledRun)), 'the second tab ran no game while the first played');
  await first.close();
  await waitFor(tab, () => !document.getElementById('notice-button').hidden, 10000).catch(() => {});
  await tab.click('#notice-button').catch(() => {});
  await tab.waitForFunction('window.rampartShownAt', { timeout: 60000 }).catch(() => {});
  await waitFor(tab, () => window.rampartStatus().state === 'Ready', 30000).catch(() => {});
  const muted = await tab.evaluate(() => window.rampartShown('Canvas/Sound/Off'));
  check(muted, 'after the first tab closed, a tap there plays from its newest save (the sound it turned off)');
  const s = await status(tab);
  await tab.close();
  return s;
}

// The browser takes the WebGL context away (a phone reclaiming memory) and gives it back: the
// game pauses (saving as when the page is hidden) and, the context back, waits under its pause
// screen; a tap takes the screen away, the ready screen draws again and the next tap plays; a
// loss while playing stops the run until the context is back.
async function contextLossAndRestore(browser) {
  const page = await openGame(browser, '', { touch: true });
  await waitFor(page, () => { const s = window.rampartStatus(); return s && s.state === 'Ready'; }, 30000);
  await new Promise((r) => setTimeout(r, 1500));
  const before = await pixels(page, await page.screenshot({ encoding: 'base64' }), 27, 48);
  const lose = () => page.evaluate(() => {
    const ext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.rampartLoseContext = ext;
    if (ext) ext.loseContext();
    return !!ext;
  });
  const restore = async () => {
    const f = (await status(page)).frames;
    await page.evaluate(() => window.rampartLoseContext.restoreContext());
    return waitFor(page, (n) => window.rampartStatus().frames > n + 10, 20000, f).then(() => true, () => false);
  };
  check(await lose(), 'the browser offers WEBGL_lose_context');
  await new Promise((r) => setTimeout(r, 300));
  const paused = page.lines.some((l) => l.includes('WebGL context lost; game paused'));
  const f1 = (await status(page)).frames;
  await new Promise((r) => setTimeout(r, 500));
  check(paused && (await status(page)).frames === f1, 'a lost context pauses the game: no frames run without it');
  const back = await restore();
  check(back && page.lines.some((l) => l.includes('WebGL context back; game goes on')), 'frames run again once the context is back');
  check(await page.evaluate(() => window.rampartShown('PauseScreen')), 'the game waits under its pause screen');
  await page.touchscreen.tap(WIDTH / 2, HEIGHT * 0.65);
  let woken = true;
  await waitFor(page, () => !window.rampartShown('PauseScreen'), 10000).catch(() => { woken = false; });
  check(woken, 'a tap takes the pause screen away');
  await new Promise((r) => setTimeout(r, 300));
  const after = await pixels(page, await page.screenshot({ encoding: 'base64' }), 27, 48);
  check((await status(page)).state === 'Ready', `the game is where it was (state ${(await status(page)).state})`);
  check(distinctColours(after) > 200 && meanDifference(before, after) < 20,
        `the ready screen draws again (mean difference ${meanDifference(before, after).toFixed(1)} of 255)`);
  await page.touchscreen.tap(WIDTH / 2, HEIGHT * 0.65);
  let played = true;
  await waitFor(page, () => window.rampartStatus().state === 'Playing', 20000).catch(() => { played = false; });
  check(played, 'a tap plays after the context came back');

  // Lost while playing (the save is already up to date: progress is saved when earned).
  await lose();
  await new Promise((r) => setTimeout(r, 300));
  const f2 = (await status(page)).frames;
  await new Promise((r) => setTimeout(r, 500));
  check((await status(page)).frames === f2 && !(await page.evaluate(() => Module.rampartSaves.busy)),
        'a context lost while playing stops the run with nothing left to save');
  check(await restore(), 'and the run goes on once the context is back');
  await page.close();
}

// A shared link opens the game whatever it carries: options the page does not know (what sites
// append) and bad values of its own are left out, each noted in the console, and a link never
// writes the save or shows the debug panel.
async function addressOptions() {
  const links = [
    ['fbclid=IwAR3x&gclid=Cj0K&ref=home&utm_source=news&utm_medium=social&unknown=1',
     ['--fbclid', '--gclid', '--ref', '--unknown']],
    ['stages=abc&seed=-1&frame-steps=0&scene=9&size=1x1&frames=5',
     ['--stages', '--seed', '--frame-steps', '--scene', '--size', '--frames']],
    ['set=Stage=1&set=Gem=0&set=Gem=99999&debug', ['--set', '--debug']],
  ];
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rampart-browser-'));
  const browser = await launch(profile);
  const seeds = new Set();  // none of these links gives a seed: each visit draws its own
  try {
    for (const [query, names] of links) {
      let page = null, ready = true;
      try {
        page = await openGame(browser, query, { touch: true });
        await waitFor(page, () => { const s = window.rampartStatus(); return s && s.state === 'Ready'; }, 30000);
        const f = (await status(page)).frames;
        await waitFor(page, (n) => window.rampartStatus().frames > n + 30, 10000, f);
      } catch (e) {
        ready = false;
      }
      check(ready, `?${query}: the game reaches its ready screen and runs on`);
      if (!page) continue;
      for (const l of page.lines) {
        const m = /seed (\d+) from the clock/.exec(l);
        if (m) seeds.add(m[1]);
      }
      const unnoted = names.filter((n) => !page.lines.some((l) => l.includes('left out ' + n + ':')));
      check(unnoted.length === 0, `?${query}: each option left out is noted in the console` +
        (unnoted.length ? ` (not: ${unnoted.join(' ')})` : ''));
      if (query.startsWith('set=')) {
        const s = await status(page);
        check(s && s.stage === 0 && s.gem === 0, `a link stores nothing in the save (stage ${s && s.stage}, gems ${s && s.gem})`);
        check(!(await page.evaluate(() => window.rampartShown('Canvas/Debug'))), 'and shows no debug panel');
      }
      await page.close();
    }
    check(seeds.size === links.length, `each visit without a seed draws its own (${[...seeds].join(', ')})`);
  } finally {
    await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Loads on a phone's network (the DevTools protocol's throttling), with an empty cache and then a
// second visit: the page reaches its ready screen on each; the times are printed, not judged (the
// machine's load decides them as much as the page does).
const NETWORKS = { '4G': { download: 9e6 / 8, upload: 9e6 / 8, latency: 170 },
                   'slow 3G': { download: 1.6e6 / 8, upload: 0.75e6 / 8, latency: 300 } };
async function throttledLoads() {
  for (const [name, conditions] of Object.entries(NETWORKS)) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rampart-browser-'));
    const fresh = await launch(profile);
    try {
      for (const visit of ['first visit', 'second visit']) {
        const page = await fresh.newPage();
        await page.setViewport({ width: WIDTH, height: HEIGHT });
        await page.emulateNetworkConditions(conditions);
        await page.goto(URL_BASE, { waitUntil: 'load', timeout: 60000 });
        const ready = await page.waitForFunction(() => {
          const s = window.rampartStatus && window.rampartStatus();
          return s && s.state === 'Ready' && [window.rampartShownAt, performance.now()];
        }, { timeout: 60000, polling: 50 }).then((h) => h.jsonValue(), () => null);
        check(ready !== null, `${name}, ${visit}: the page reaches its ready screen` +
              (ready ? ` (first frame ${(ready[0] / 1000).toFixed(2)} s, ready ${(ready[1] / 1000).toFixed(2)} s)` : ''));
        if (visit === 'first visit') {
          await waitFor(page, () => navigator.serviceWorker && navigator.serviceWorker.controller, 30000).catch(() => {});
        }
        await page.close();
      }
    } finally {
      await fresh.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
}

// A test that plays on past stage 1 or installs a service worker, in a browser and profile of its own.
async function inOwnBrowser(test) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rampart-browser-'));
  const browser = await launch(profile);
  try {
    await test(browser);
  } finally {
    await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  fs.mkdirSync(OUT, { recursive: true });
  const started = Date.now();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rampart-browser-'));
  let browser = await launch(profile);
  try {
    await readyScreen(browser);
    await contextLossAndRestore(browser);
    await noIndexedDb(browser);
    await quitAndBack(browser);
    await sideways(browser);
    await compressedFiles();
    // The player's own taps make the saves: one tab, a second one, a take-over.
    const first = await thumbTaps(browser);
    const tab = await secondTab(browser, first);
    const writes = await first.evaluate(() => Module.rampartSaves.writes);
    const later = writes.slice(1).map((w) => w.bytes);  // the first copy brings every file in
    check(later.length >= 3 && Math.max(...later) < 65536,
          `each save writes kilobytes to IndexedDB (${later.length} saves, at most ${Math.max(...later)} bytes)`);
    const saved = await takeOver(tab, first);

    // Seed 1 in the same profile, over that save, which the built-in player leaves alone; seeds 2
    // and 3 each in a fresh one. Every run starts at stage 1 as on the desktop.
    let baseline = null;
    const page = await autoplay(browser, 1, async (p) => { baseline = await saveStamps(p); });
    const untouched = await saveStamps(page);
    check(baseline && JSON.stringify(untouched.kept) === JSON.stringify(baseline.kept) &&
          JSON.stringify(untouched.local) === JSON.stringify(baseline.local),
          "an autoplay link writes nothing of the player's save, in IndexedDB or in the page");
    await page.close();
    await browser.close();

    // A browser restart brings the player's progress back as it was before the autoplay link.
    browser = await launch(profile);
    const again = await openGame(browser, '');
    await waitFor(again, () => window.rampartStatus().state === 'Ready', 30000).catch(() => {});
    const s = await status(again);
    const same = (t) => t && t.stage === saved.stage && t.gem === saved.gem;
    const muted = () => again.evaluate(() => window.rampartShown('Canvas/Sound/Off'));
    check(same(s) && (await muted()), `after a browser restart the player's save is as it was (stage ${s.stage}, gems ${s.gem}, sound off)`);
    await again.reload({ waitUntil: 'load' });
    await again.waitForFunction('window.rampartShownAt', { timeout: 60000 });
    await waitFor(again, () => window.rampartStatus().state === 'Ready', 30000).catch(() => {});
    const r = await status(again);
    check(same(r) && (await muted()), `after a reload too (stage ${r.stage}, gems ${r.gem})`);
    await browser.close();

    for (const seed of [2, 3]) {
      const fresh = fs.mkdtempSync(path.join(os.tmpdir(), 'rampart-browser-'));
      browser = await launch(fresh);
      await (await autoplay(browser, seed)).close();
      await browser.close();
      fs.rmSync(fresh, { recursive: true, force: true });
    }
    browser = null;
    await addressOptions();
    await inOwnBrowser(fullStorage);
    await inOwnBrowser(installAndOffline);
    await throttledLoads();
  } finally {
    if (browser) await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`browser test: ${failures.length ? failures.length + ' failed' : 'all passed'} in ` +
              `${((Date.now() - started) / 1000).toFixed(1)} s`);
  process.exit(failures.length ? 1 : 0);
}

main().catch((e) => {
  console.error('browser test: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
