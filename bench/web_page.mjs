// The web page face in Chromium, headless, on the loopback: idle CPU on the
// menu (animated, and still with reduced motion), the start-up fade and a screen change as the canvas showed them,
// key to canvas, load to first frame and the page's size. Prints the rows
// of bench/run's table (figure, value, budget, peer, ratio, result), tab
// separated; exits 1 when a budget is broken.
//
//   node bench/web_page.mjs PAGE_FOLDER   (KESTRION_HARNESS: puppeteer-core's folder)
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, servePage } from '../platform/web/test/browser.mjs';

const kFrame = 1 / 70.087;           // seconds, the VGA's frame
const kDisplayFrame = 1000 / 60;     // milliseconds, headless Chromium's animation frame
const folder = process.argv[2];
const rows = [];
let broken = false;

function row(figure, value, budget, peer, ratio, pass) {
  if (pass === false) broken = true;
  rows.push([figure, value, budget, peer, ratio, pass === undefined ? '-' : pass ? 'PASS' : 'FAIL'].join('\t'));
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Installed before the page's own script: every animation frame, once the
// page has drawn, the brightest component on the canvas (the fade level)
// and whether the name field's row changed, with the frame's moment; and
// the moment of each key pressed.
function watchCanvas() {
  window.bench = { levels: [], rowChanges: [], keys: [] };
  window.addEventListener('keydown', (event) => window.bench.keys.push(event.timeStamp), true);
  const after = new MessageChannel();
  let frameAt = 0, lastRow = '';
  after.port1.onmessage = () => {
    const canvas = document.getElementById('canvas');
    if (!canvas) return;
    const context = canvas.getContext('2d');
    if (window.bench.sampleLevels) {
      const dots = context.getImageData(0, 0, 720, 400).data;
      let brightest = 0;
      for (let i = 0; i < dots.length; i += 4) {
        brightest = Math.max(brightest, dots[i], dots[i + 1], dots[i + 2]);
      }
      window.bench.levels.push([frameAt, Math.round(brightest * 63 / 255)]);
    }
    if (window.bench.sampleRow) {
      // The name field's characters, without the cursor's lines.
      const dots = context.getImageData(135, 2 * 16, 40 * 9, 12).data;
      let sum = 0;
      for (let i = 0; i < dots.length; i += 4) sum = (sum * 31 + dots[i] + dots[i + 1]) >>> 0;
      const now = String(sum);
      if (now !== lastRow) window.bench.rowChanges.push(frameAt);
      lastRow = now;
    }
  };
  const sample = (at) => {
    frameAt = at;
    after.port2.postMessage(0);
    requestAnimationFrame(sample);
  };
  requestAnimationFrame(sample);
}

// The fade's length from its steps' first appearances: the frames of the
// fade times the fitted time per frame. `expected(level, index)` gives the
// fade frame a level seen shows, or nothing.
function fitFade(levels, frameOf, frames) {
  const seen = new Map();
  for (const [at, level] of levels) {
    const frame = frameOf(level, at);
    if (frame !== undefined && !seen.has(frame)) seen.set(frame, at);
  }
  const points = [...seen];
  const n = points.length;
  const meanX = points.reduce((s, [x]) => s + x, 0) / n;
  const meanY = points.reduce((s, [, y]) => s + y, 0) / n;
  let sxy = 0, sxx = 0;
  for (const [x, y] of points) {
    sxy += (x - meanX) * (y - meanY);
    sxx += (x - meanX) * (x - meanX);
  }
  return { seconds: (sxy / sxx) * frames / 1000, shown: n };
}

function fadeRow(figure, fade, frames, expectedSteps) {
  const peer = frames * kFrame;
  const ratio = fade.seconds / peer;
  row(figure, `${fade.seconds.toFixed(3)} s, ${fade.shown} of ${expectedSteps} steps seen`,
      'within 5 %', `${frames} frames ${peer.toFixed(3)} s`, ratio.toFixed(3), Math.abs(ratio - 1) <= 0.05);
}

// The main thread's busy time (the browser's own metrics) as a share of a
// core, over `seconds` of `page` left alone.
async function busyShare(page, seconds) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metrics = async () => Object.fromEntries(
    (await cdp.send('Performance.getMetrics')).metrics.map(({ name, value }) => [name, value]));
  const before = await metrics();
  await sleep(seconds * 1000);
  const after = await metrics();
  const share = (name) => (after[name] - before[name]) / (after.Timestamp - before.Timestamp);
  return { task: share('TaskDuration'), script: share('ScriptDuration') };
}

// The least a page that changes its picture at every animation frame costs.
function oneDotAFrame() {
  const canvas = document.createElement('canvas');
  document.body.append(canvas);
  const context = canvas.getContext('2d', { alpha: false });
  let n = 0;
  const draw = () => {
    context.fillStyle = ++n % 2 ? '#f00' : '#0f0';
    context.fillRect(0, 0, 1, 1);
    requestAnimationFrame(draw);
  };
  requestAnimationFrame(draw);
}

const { server, url } = await servePage(folder);
const { browser } = await launchBrowser();
try {
  // Idle on the menu once it has faded in, beside the least any animated page
  // costs; and with reduced motion, where the menu stands still.
  const idleOnMenu = async (media) => {
    const menuPage = await browser.newPage();
    await menuPage.setViewport({ width: 1280, height: 800 });
    if (media) await menuPage.emulateMediaFeatures(media);
    await menuPage.goto(url);
    await sleep(3000);
    const share = await busyShare(menuPage, 10);
    await menuPage.close();
    return share;
  };
  const idle = await idleOnMenu();
  const still = await idleOnMenu([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  const floorPage = await browser.newPage();
  await floorPage.evaluate(oneDotAFrame);
  const floor = await busyShare(floorPage, 10);
  await floorPage.close();
  const percent = (share) => `${(share.task * 100).toFixed(2)} % (script ${(share.script * 100).toFixed(2)} %)`;
  row('idle CPU, web page, menu 10 s', percent(idle), '<= 1.3x one dot a frame',
      `one dot a frame ${(floor.task * 100).toFixed(2)} %`, (idle.task / floor.task).toFixed(3),
      idle.task <= 1.3 * floor.task);
  row('idle CPU, still web page (reduced motion), menu 10 s', percent(still), '<= 1 % of a core',
      `animated ${(idle.task * 100).toFixed(2)} %`, (still.task / idle.task).toFixed(3),
      still.task <= 0.01);

  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.evaluateOnNewDocument(watchCanvas);

  // Load to first frame, on the loopback, a fresh load each time.
  const firsts = [];
  for (let i = 0; i < 9; ++i) {
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('kestrion-first-frame').length > 0);
    firsts.push(await page.evaluate(() => performance.getEntriesByName('kestrion-first-frame')[0].startTime));
  }
  const loaded = await page.evaluate(() => performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd);
  row('load to first frame, median of 9', `${median(firsts).toFixed(1)} ms`, '<= 200 ms',
      `DOM content loaded ${loaded.toFixed(1)} ms`, (median(firsts) / loaded).toFixed(3), median(firsts) <= 200);

  // The start-up fade, sampled from the first frame on.
  await page.evaluateOnNewDocument(() => { window.addEventListener('DOMContentLoaded', () => { window.bench.sampleLevels = true; }); });
  await page.goto(url);
  await page.waitForFunction(() => window.bench.levels.some(([, level]) => level === 63));
  const startUp = await page.evaluate(() => window.bench.levels);
  fadeRow('start-up fade, web page', fitFade(startUp, (level) => (level >= 1 ? level : undefined), 64), 64, 63);

  // A screen change: Enter on Artist, from the menu at full colour.
  await page.evaluate(() => { window.bench.levels = []; window.bench.sampleLevels = true; });
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => {
    const levels = window.bench.levels.map(([, level]) => level);
    const dark = levels.indexOf(0);
    return dark >= 0 && levels.slice(dark).includes(63);
  }, { timeout: 30_000 });
  const change = await page.evaluate(() => window.bench.levels);
  let darkAt = Infinity;
  for (const [at, level] of change) if (level === 0) darkAt = Math.min(darkAt, at);
  const changeFrame = (level, at) => (at < darkAt ? (level <= 62 ? 63 - level : undefined)
                                                 : (level >= 1 ? 64 + level : undefined));
  fadeRow('screen change, web page', fitFade(change, changeFrame, 128), 128, 126);
  await page.evaluate(() => { window.bench.sampleLevels = false; });

  // Key to canvas: letters typed into the name field at moments spread over
  // the frame, each from its keydown to the animation frame that shows it.
  await page.evaluate(() => { window.bench.sampleRow = true; window.bench.keys = []; window.bench.rowChanges = []; });
  const latencies = [];
  for (let i = 0; i < 40; ++i) {
    const changes = await page.evaluate(() => window.bench.rowChanges.length);
    await page.keyboard.press(i % 2 === 0 ? 'KeyA' : 'Backspace');
    await page.waitForFunction((n) => window.bench.rowChanges.length > n, {}, changes);
    const [pressed, shown] = await page.evaluate((n) => [window.bench.keys.at(-1), window.bench.rowChanges[n]], changes);
    latencies.push(shown - pressed);
    await sleep(7 + (i * 37) % 23);
  }
  const keyMedian = median(latencies);
  row('key to canvas, median of 40 keys', `${keyMedian.toFixed(2)} ms`, '<= 2 display frames',
      `display frame ${kDisplayFrame.toFixed(2)} ms`, (keyMedian / kDisplayFrame).toFixed(3),
      keyMedian <= 2 * kDisplayFrame);
} finally {
  await browser.close();
  server.close();
}

// The page's size as a server would send it compressed.
let gzipped = 0, plain = 0;
for (const name of ['index.html', 'kestrion.js', 'kestrion.wasm']) {
  const bytes = await readFile(join(folder, name));
  plain += bytes.length;
  gzipped += gzipSync(bytes, { level: 9 }).length;
}
row('page size, .html + .js + .wasm, gzip', `${(gzipped / 1024).toFixed(1)} KB`, '<= 300 KB',
    `uncompressed ${(plain / 1024).toFixed(1)} KB`, (gzipped / plain).toFixed(3), gzipped <= 300 * 1024);

console.log(rows.join('\n'));
process.exit(broken ? 1 : 0);
