// The browser test of the web build, driven by scripts/web-test.sh:
//
//   node browser_test.mjs URL OUT_DIR
//
// Opens the page in Debian's Chromium (headless, software WebGL): a plain start fetches only
// the "common" package before its first frame and the levels' after it (when "common" does
// not come, the page says so and tries again); a level opened from
// the game waits for its package (the page's bar over the loading screen), says so when it
// does not come, tries again, and goes back to the level map. Lets the bot play Customer1
// (its first task: the canvas shows the level, not a blank or one-colour picture; its end:
// the photo is offered as a download), stores the data folder as a hidden page does,
// reloads, and finds the preferences the run set (and a fresh start does not) and the photo
// still there. Then measures: the first frame cold and warm, frames per second while a tool
// is dragged, the wasm memory's peak in each level; and takes screenshots at a phone's size
// in both orientations. Figures go to OUT_DIR/figures.json and standard output.
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';

// playwright-core lies where scripts/web-test.sh installed it (SALON_NODE_DIR/node_modules).
const require = createRequire(join(process.env.SALON_NODE_DIR || process.cwd(), 'here.js'));
const { chromium } = require('playwright-core');

const [base, out] = process.argv.slice(2);
if (!base || !out) {
  console.error('usage: node browser_test.mjs URL OUT_DIR');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const figures = {};
const failures = [];
let passes = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'PASS' : 'FAIL'}: ${what}`);
  if (ok) ++passes;
  else failures.push(what);
};

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required'],
});

// A page of its own context (its own IndexedDB and cache) whose log lines are kept.
async function openContext(options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, ...options });
  return context;
}
async function openPage(context, query) {
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push(`pageerror: ${e.message}`));
  page.log = log;
  await page.goto(`${base}/?${query}`);
  return page;
}
async function firstFrame(page, timeoutMs = 120000) {
  await page.waitForFunction(() => window.salonPage && window.salonPage.firstFrameMs !== null,
                             null, { timeout: timeoutMs, polling: 100 });
  return page.evaluate(() => Math.round(window.salonPage.firstFrameMs));
}
async function waitForLine(page, pattern, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const line = page.log.find((l) => pattern.test(l));
    if (line) return line;
    if (Date.now() > until) return null;
    await page.waitForTimeout(250);
  }
}

// How much of a screenshot is one colour, and how many colours it has (coarsely binned).
async function pictureStats(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 4) {
      const key = ((d[i] >> 3) << 10) | ((d[i + 1] >> 3) << 5) | (d[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const most = Math.max(...counts.values());
    return { colours: counts.size, mostShare: most / (d.length / 4) };
  }, png.toString('base64'));
}

// The preference rows of the data folder's store, read by this machine's SQLite (the store
// keeps a write-ahead log: its file is copied along).
async function preferences(page, tag) {
  const files = await page.evaluate(() => {
    const read = (path) => {
      try {
        return Array.from(window.salonPage.readFile(path));
      } catch (e) {
        return null;
      }
    };
    return { db: read('/salon/prefs.sqlite'), wal: read('/salon/prefs.sqlite-wal') };
  });
  if (!files.db) return null;
  const dir = join(out, `prefs-${tag}`);
  mkdirSync(dir, { recursive: true });
  const file = join(dir, 'prefs.sqlite');
  writeFileSync(file, Buffer.from(files.db));
  if (files.wal) writeFileSync(`${file}-wal`, Buffer.from(files.wal));
  const rows = execFileSync('python3', ['-c', `
import sqlite3, sys, json
db = sqlite3.connect(sys.argv[1])
tables = [r[0] for r in db.execute("select name from sqlite_master where type='table'")]
out = {}
for t in tables:
    out[t] = [list(map(str, r)) for r in db.execute('select * from "%s"' % t.replace('"', '""'))]
print(json.dumps(out))
`, file]);
  return JSON.parse(rows.toString());
}

// Stores the data folder as the page does when the browser hides it.
async function hidePage(page) {
  const before = await page.evaluate(() => window.salonPage.saves);
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction((n) => window.salonPage.saves > n, before, { timeout: 20000 });
}

// Waits for a log line while pressing where a full-screen ad has its close button (the
// loading screen asks for an interstitial; the world stands still under it).
async function waitClosingAds(page, pattern, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const line = page.log.find((l) => pattern.test(l));
    if (line || Date.now() > until) return line || null;
    const box = await page.locator('#canvas').boundingBox();
    const scale = Math.min(box.width / 1280, box.height / 720);
    await page.mouse.click(box.x + box.width / 2 + 570 * scale, box.y + box.height / 2 - 290 * scale);
    await page.waitForTimeout(700);
  }
}

// What the page fetched: { name, startMs, endMs, ok } each.
const fetchesOf = (page) => page.evaluate(() => window.salonPage.fetches);
const missingSprites = (page) => page.log.filter((l) => /missing sprite|cannot be listed/.test(l));
const sizeOfPackages = async (page) =>
  page.evaluate(() => fetch('packages.json').then((r) => r.json()));

const rowsOf = (p) => (p ? Object.values(p).flat().map((r) => r.join('=')) : []);
const levelEnd = /^salon: autoplay saw the reveal end after /;

try {
  // --- 0. a plain start: only "common" before the first frame, the levels' after it, one by
  // one; a level opened from the game waits for its package, says when it does not come, and
  // tries again or goes back
  const manifest = await (async () => {
    const ctx = await openContext();
    const p = await openPage(ctx, '');
    figures.firstFrameColdPlainMs = await firstFrame(p);
    const first = await p.evaluate(() => window.salonPage.firstFrameMs);
    const before = (await fetchesOf(p)).filter((f) => f.startMs <= first).map((f) => f.name);
    check(before.length === 1 && before[0] === 'common',
          `before the first frame only the common package is fetched (${before})`);
    const m = await sizeOfPackages(p);
    const all = Object.keys(m.packages);
    await p.waitForFunction((n) => window.salonPage.fetches.filter((f) => f.ok).length >= n,
                            all.length, { timeout: 60000, polling: 200 });
    const after = (await fetchesOf(p)).filter((f) => f.startMs > first).map((f) => f.name);
    check(all.every((n) => n === 'common' || after.includes(n)),
          `after it the others come in the background (${after})`);
    await ctx.close();
    return m;
  })();
  figures.packages = Object.fromEntries(
    Object.entries(manifest.packages).map(([n, p]) => [n, { file: p.file, bytes: p.bytes }]));
  figures.scenePackages = manifest.scenes;
  {
    // The common package does not come at first: the page says so and tries again.
    const ctx = await openContext();
    let refuse = true;
    await ctx.route((url) => url.pathname.endsWith(`/${manifest.packages.common.file}`),
                    (route) => (refuse ? route.abort('internetdisconnected') : route.continue()));
    const p = await openPage(ctx, 'seed=7');
    await p.waitForFunction(() => !document.getElementById('loading-buttons').hidden, null,
                            { timeout: 30000 });
    const said = await p.evaluate(() => document.getElementById('loading-what').textContent);
    await p.screenshot({ path: join(out, 'start-package-failed.png') });
    refuse = false;
    await p.click('#retry');
    const ms = await firstFrame(p);
    check(ms > 0 && p.log.some((l) => /^page: the package common .* could not be fetched/.test(l)),
          `a first package that does not come is said on the page (${said}); Try again starts ` +
          'the game');
    await ctx.close();
  }
  {
    // Customer2 opened from the game before its package is in: held, then refused, then let
    // through.
    const ctx = await openContext();
    const level = 'Customer2';
    const own = manifest.scenes[level];
    const files = own.map((n) => manifest.packages[n].file);
    let answer = null;  // 'fail' or 'pass', once the test says
    const held = [];
    await ctx.route((url) => files.some((f) => url.pathname.endsWith(`/${f}`)), (route) => {
      if (answer === 'pass') return route.continue();
      if (answer === 'fail') return route.abort('internetdisconnected');
      held.push(route);
      return undefined;
    });
    const p = await openPage(ctx, 'seed=7');
    await firstFrame(p);
    await p.evaluate((l) => window.salonPage.openLevel(l), level);
    const waits = await waitClosingAds(p, new RegExp(`web: ${level} waits for its files`), 40000);
    const waiting = await p.evaluate(() => {
      const l = document.getElementById('loading');
      return !l.classList.contains('done') && l.classList.contains('waiting');
    });
    check(waits !== null && waiting, `${level} opened from the game waits for its package, ` +
                                     `the page's bar showing (${waits})`);
    await p.screenshot({ path: join(out, 'level-waits-for-its-package.png') });
    answer = 'fail';
    held.splice(0).forEach((r) => r.abort('internetdisconnected'));
    const said = await waitForLine(p, new RegExp(`web: the files of ${level} could not be`), 30000);
    const offered = await p.evaluate(() => ({
      text: document.getElementById('loading-what').textContent,
      retry: !document.getElementById('loading-buttons').hidden,
      back: !document.getElementById('back').hidden,
    }));
    const pageSaid = p.log.find((l) => /^page: the package .* could not be fetched/.test(l));
    check(said !== null && pageSaid !== undefined && offered.retry && offered.back,
          `a package that does not come is said on the page (${offered.text}) and in the log ` +
          `(${pageSaid}), with Try again and Back`);
    await p.screenshot({ path: join(out, 'level-package-failed.png') });
    // Try again, and this time it comes: the level is built and drawn.
    answer = 'pass';
    await p.click('#retry');
    const came = await waitClosingAds(p, new RegExp(`web: the files of ${level} are in`), 60000);
    await p.waitForTimeout(2500);
    const levelShot = await p.screenshot({ path: join(out, 'level-after-its-package.png') });
    const levelStats = await pictureStats(p, levelShot);
    check(came !== null && levelStats.colours >= 100 && missingSprites(p).length === 0,
          `Try again: once its package is in, ${level} opens and is drawn ` +
          `(${levelStats.colours} colours; ${missingSprites(p)[0] || 'no sprite missing'})`);
    // Another level whose package does not come: Back opens the level map, the game goes on.
    const other = 'Customer3';
    const otherFiles = manifest.scenes[other].filter((n) => !own.includes(n))
      .map((n) => manifest.packages[n].file);
    // (The background fetch may have brought it already: a fresh page asks for it.)
    await p.close();
    const q = await openPage(ctx, 'seed=7');
    await q.route((url) => otherFiles.some((f) => url.pathname.endsWith(`/${f}`)),
                  (route) => route.abort('internetdisconnected'));
    await firstFrame(q);
    await q.evaluate((l) => window.salonPage.openLevel(l), other);
    const refused = await waitClosingAds(q, new RegExp(`web: the files of ${other} could not be`),
                                         60000);
    await q.click('#back');
    const backLine = await waitForLine(q, /web: the page asks for the level map/, 10000);
    await q.waitForFunction(() => document.getElementById('loading').classList.contains('done'),
                            null, { timeout: 15000 });
    await q.waitForTimeout(1500);
    const mapShot = await q.screenshot({ path: join(out, 'back-to-the-map.png') });
    check(refused !== null && backLine !== null && (await pictureStats(q, mapShot)).colours >= 100,
          'Back opens the level map, the bar goes and the map is drawn');
    await ctx.close();
  }

  // --- 1. the bot plays Customer1 (at 8 times the pace): its first task, the picture is the
  // level; at the level's end its photo is offered as a download
  const context = await openContext();
  let page = await openPage(context, 'autoplay&scene=Customer1&seed=7&speed=8');
  figures.firstFrameColdMs = await firstFrame(page);
  {
    // Opened at the level: its package comes before the scene is built.
    const first = await page.evaluate(() => window.salonPage.firstFrameMs);
    const before = (await fetchesOf(page)).filter((f) => f.startMs <= first && f.ok)
      .map((f) => f.name).sort();
    const wanted = ['common', ...manifest.scenes.Customer1].sort();
    check(JSON.stringify(before) === JSON.stringify(wanted),
          `opened at Customer1, its packages come before its first frame (${before})`);
  }
  const task = await waitForLine(page, /^salon: .* finished at /, 240000);
  check(task !== null, `the bot finished the first task of Customer1 (${task})`);
  const shot = await page.screenshot({ path: join(out, 'customer1-first-task.png') });
  const stats = await pictureStats(page, shot);
  check(stats.colours >= 100 && stats.mostShare < 0.6,
        `the screenshot shows the level (${stats.colours} colours, the commonest on ` +
        `${Math.round(stats.mostShare * 100)}% of it)`);
  const end = await waitForLine(page, levelEnd, 300000);
  check(end !== null, `the bot played Customer1 to its end (${end})`);
  const offered = await page.evaluate(() => {
    const link = document.getElementById('photo-link');
    return document.getElementById('photo').hidden ? null : link.download;
  });
  check(/\.png$/.test(offered || ''), `the level's photo is offered as a download (${offered})`);
  await page.screenshot({ path: join(out, 'customer1-photo-offered.png') });
  figures.peakWasmMiB = { Customer1: await page.evaluate(() => window.salonPage.memoryBytes()) };
  check(missingSprites(page).length === 0,
        `no sprite of Customer1 is missing (${missingSprites(page)[0] || 'none'})`);
  const errors = page.log.filter((l) => /pageerror|Aborted|RuntimeError/.test(l));
  check(errors.length === 0, `no script error on the page${errors.length ? `: ${errors[0]}` : ''}`);

  // --- 2. the data folder survives a reload: what the bot's run set, and not a fresh start
  // sets as well, is still there
  await hidePage(page);
  const stored = rowsOf(await preferences(page, 'played'));
  await page.close();
  const fresh = await openContext();
  const freshPage = await openPage(fresh, 'scene=Customer1&seed=7');
  await firstFrame(freshPage);
  await freshPage.waitForTimeout(2000);
  const freshRows = rowsOf(await preferences(freshPage, 'fresh'));
  await fresh.close();
  const setByRun = stored.filter((r) => !freshRows.includes(r));
  check(setByRun.length > 0, `the bot's run set preferences a fresh start does not (${setByRun})`);
  page = await openPage(context, 'scene=Customer1&seed=7');
  figures.firstFrameWarmMs = await firstFrame(page);
  const reloaded = rowsOf(await preferences(page, 'reloaded'));
  const kept = setByRun.filter((r) => reloaded.includes(r));
  check(setByRun.length > 0 && kept.length === setByRun.length,
        `after a reload they are still there (${kept.length} of ${setByRun.length})`);
  const photos = await page.evaluate(() => {
    try {
      return window.salonPage.listFolder('/salon/gallery/SalonMakeover');
    } catch (e) {
      return [];
    }
  });
  check(photos.some((f) => f.endsWith('.png')), `and so is the photo (${photos})`);

  // --- 3. frames per second while a tool is dragged across the customer
  await page.waitForTimeout(1500);
  const box = await page.locator('#canvas').boundingBox();
  const at = (x, y) => [box.x + box.width * x, box.y + box.height * y];
  const t0 = await page.evaluate(() => [performance.now(), window.salonPage.turns]);
  await page.mouse.move(...at(0.88, 0.23));  // the tweezers on the tool shelf
  await page.mouse.down();
  for (let i = 0; i < 180; ++i) {
    const a = (i / 180) * Math.PI * 4;
    await page.mouse.move(...at(0.5 + 0.12 * Math.cos(a), 0.35 + 0.12 * Math.sin(a)));
    await page.waitForTimeout(16);
  }
  const dragShot = await page.screenshot({ path: join(out, 'customer1-dragging.png') });
  await page.mouse.up();
  const t1 = await page.evaluate(() => [performance.now(), window.salonPage.turns]);
  figures.dragFps = Math.round(((t1[1] - t0[1]) / ((t1[0] - t0[0]) / 1000)) * 10) / 10;
  check((await pictureStats(page, dragShot)).colours >= 100, 'the level is drawn while dragging');
  await context.close();

  // --- 4. wasm memory at its peak in each level (it only grows: its size at the level's end)
  for (const level of ['Customer2', 'Customer3', 'Customer4']) {
    const ctx = await openContext();
    const p = await openPage(ctx, `autoplay&scene=${level}&seed=7&speed=16`);
    await firstFrame(p);
    const done = await waitForLine(p, levelEnd, 300000);
    check(done !== null && missingSprites(p).length === 0,
          `the bot played ${level} to its end, no sprite missing (${missingSprites(p)[0] || ''})`);
    figures.peakWasmMiB[level] = await p.evaluate(() => window.salonPage.memoryBytes());
    await ctx.close();
  }
  for (const level of Object.keys(figures.peakWasmMiB))
    figures.peakWasmMiB[level] = Math.round((figures.peakWasmMiB[level] / 1048576) * 10) / 10;

  // --- 5. sound: on after the first tap (a browser keeps it off until then; headless
  // Chromium may not), quiet while the page is hidden, back when it shows again
  {
    const ctx = await openContext({ viewport: { width: 844, height: 390 }, hasTouch: true,
                                    isMobile: true });
    const p = await openPage(ctx, 'scene=Customer1&seed=7');
    await firstFrame(p);
    await p.waitForTimeout(500);
    const before = await p.evaluate(() => window.salonPage.soundState());
    const canvas = await p.locator('#canvas').boundingBox();
    await p.touchscreen.tap(canvas.x + canvas.width * 0.45, canvas.y + canvas.height * 0.97);
    await p.waitForTimeout(800);
    const after = await p.evaluate(() => window.salonPage.soundState());
    await hidePage(p);
    await p.waitForTimeout(300);
    const hidden = await p.evaluate(() => window.salonPage.soundState());
    await p.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await p.waitForTimeout(300);
    const shown = await p.evaluate(() => window.salonPage.soundState());
    check(after === 'running' && hidden === 'suspended' && shown === 'running',
          `sound plays after the first tap, is quiet while hidden and back after (before the ` +
          `tap ${before}; then ${after}, ${hidden}, ${shown})`);
    await ctx.close();
  }

  // --- 6. a phone's size, both orientations
  for (const [name, width, height] of [['portrait', 390, 844], ['landscape', 844, 390]]) {
    const ctx = await openContext({ viewport: { width, height }, deviceScaleFactor: 2,
                                    isMobile: true, hasTouch: true });
    const p = await openPage(ctx, 'scene=Customer1&seed=7');
    await firstFrame(p);
    await p.waitForTimeout(2500);
    await p.screenshot({ path: join(out, `phone-${name}.png`) });
    await ctx.close();
  }
} catch (e) {
  check(false, `the test ran to its end (${e.message})`);
} finally {
  await browser.close();
}

writeFileSync(join(out, 'figures.json'), JSON.stringify(figures, null, 2));
console.log(`figures: ${JSON.stringify(figures)}`);
console.log(`${passes} passed, ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
