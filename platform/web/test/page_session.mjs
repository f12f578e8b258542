// One visit of the page in the browser, with what the tests do there: type
// as a person does, read the canvas and the frame it shows, download reports.
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import assert from 'node:assert/strict';
import { launchBrowser, servePage } from './browser.mjs';

const run = promisify(execFile);
// Generous, for a loaded machine: the checks themselves wait for states, not times.
export const kPatience = 60_000;

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the page's tests through ctest (the web preset)`);
  return value;
}

// The page in a browser of its own (launchBrowser's `options`), in a
// `viewport` (1280x800 by default), at `search` ("?plain": the plain form,
// where no program runs), with `prepare` run in each document before the
// page's own script, and the media features `media` emulated
// (prefers-reduced-motion). The screen is clicked, as a person does to
// type, unless `clickScreen` is false. `errors` gathers the page's
// uncaught errors, `consoleErrors` what it logged as errors.
export async function openPage({
  prepare, media, search = '', viewport = { width: 1280, height: 800 }, clickScreen = true, ...options
} = {}) {
  const { server, url } = await servePage(required('KESTRION_PAGE'));
  const { browser } = await launchBrowser(options);
  const page = await browser.newPage();
  page.setDefaultTimeout(kPatience);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const consoleErrors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(message.text());
  });
  if (prepare) await page.evaluateOnNewDocument(prepare);
  if (media) await page.emulateMediaFeatures(media);
  await page.setViewport(viewport);
  await page.goto(url + search);
  if (search === '') {
    await page.waitForFunction(() => window.kestrion && window.kestrion.presented().length > 0);
    if (clickScreen) await page.click('#monitor');
  } else {
    await page.waitForSelector('#plain-form[data-ready="yes"]');
  }
  const downloads = await mkdtemp(join(tmpdir(), 'kestrion-downloads-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  return {
    page, url, errors, consoleErrors, downloads,
    async close() {
      await browser.close();
      server.close();
      await rm(downloads, { recursive: true, force: true });
    },
  };
}

// The notice's text as shown, or null when it is not.
export const noticeShown = (page) => page.$eval('#notice', (notice) => (notice.hidden ? null
  : [...notice.children].find((text) => getComputedStyle(text).visibility === 'visible').textContent));

// Waits until the program has read every key typed.
export async function settled(page) {
  await page.waitForFunction(() => !window.kestrion.keysPending(), { polling: 5 });
}

// Types the steps of a key script ("text WORDS", "key NAME", "ctrl-c") a
// key at a time, each once the program has read the one before.
export async function typeScript(page, script) {
  for (const step of script.split('\n').filter((line) => line !== '')) {
    if (step.startsWith('text ')) {
      for (const character of step.slice(5)) {
        await page.keyboard.type(character);
        await settled(page);
      }
    } else if (step.startsWith('key ')) {
      await page.keyboard.press(step.slice(4));
      await settled(page);
    } else if (step === 'ctrl-c') {
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyC');
      await page.keyboard.up('Control');
    } else {
      throw new Error(`no such step: ${step}`);
    }
  }
}

// The frame on the canvas and the canvas's dots (RGBA), read at one moment.
export async function screen(page) {
  const { record, dots } = await page.evaluate(() => {
    const record = window.kestrion.presented();
    const canvas = document.getElementById('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return { record, dots: btoa(binary) };
  });
  return { record: Buffer.from(record), dots: Buffer.from(dots, 'base64') };
}

// Frame records: the adapter, the frame number, the text memory, the
// cursor, the attribute palette, the DAC, the font.
const kText = 9, kDac = kText + 4000 + 5 + 16;
export const textOf = (record) => record.subarray(kText, kText + 4000);
export const dacOf = (record) => record.subarray(kDac, kDac + 768);
// The characters of the screen rows (0-based) of a frame record, one string a row.
export function rowsOf(record) {
  const text = textOf(record);
  const rows = [];
  for (let row = 0; row < 25; ++row) {
    let characters = '';
    for (let column = 0; column < 80; ++column) {
      characters += String.fromCharCode(text[(row * 80 + column) * 2]);
    }
    rows.push(characters);
  }
  return rows;
}

// The rasteriser's picture of a frame record, as RGBA.
async function expectedPicture(record) {
  const folder = await mkdtemp(join(tmpdir(), 'kestrion-picture-'));
  try {
    await writeFile(join(folder, 'frame'), record);
    await run(required('KESTRION_WEB_EXPECTED'), ['picture', join(folder, 'frame'), join(folder, 'rgba')]);
    return await readFile(join(folder, 'rgba'));
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

// The headless face's run of the same key script: how it ended, its last
// frame (a frame record) and the files it wrote (name to bytes).
export async function expectedRun(script) {
  const folder = await mkdtemp(join(tmpdir(), 'kestrion-expected-'));
  try {
    await writeFile(join(folder, 'keys'), script);
    await run('mkdir', [join(folder, 'files')]);
    const { stdout } = await run(required('KESTRION_WEB_EXPECTED'),
                                 ['run', join(folder, 'keys'), join(folder, 'files')]);
    const ending = JSON.parse(stdout);
    const files = new Map();
    for (const name of await readdir(join(folder, 'files'))) {
      files.set(name, await readFile(join(folder, 'files', name)));
    }
    return { ...ending, frame: Buffer.from(ending.frame, 'hex'), files };
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

// Clicks the report's link and waits for the browser to have saved it.
export async function download(session, name) {
  await session.page.click(`#reports a[download="${name}"]`);
  return downloaded(session, name);
}

// Waits for the browser to have saved the report `name` (its bytes).
export async function downloaded(session, name) {
  const saved = join(session.downloads, name);
  const deadline = Date.now() + kPatience;
  for (;;) {
    const present = await readdir(session.downloads);
    if (present.includes(name) && !present.some((file) => file.endsWith('.crdownload'))) {
      return readFile(saved);
    }
    if (Date.now() > deadline) throw new Error(`${name} was not downloaded`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The canvas holds the rasteriser's picture of `record`, dot for dot.
export async function assertCanvasShows(record, dots) {
  const picture = await expectedPicture(record);
  assert.equal(dots.length, picture.length);
  const differing = dots.findIndex((value, i) => value !== picture[i]);
  assert.equal(differing, -1, `the canvas differs first at dot ${differing >> 2}`);
}

// Waits until the page shows a frame for which `holds` is true; that frame.
export async function shownWhen(page, holds, what) {
  const deadline = Date.now() + kPatience;
  for (;;) {
    const shown = await screen(page);
    if (holds(shown.record)) return shown;
    if (Date.now() > deadline) throw new Error(`the page never showed ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
