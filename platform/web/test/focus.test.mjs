// Keys reach the program only while the screen has focus, the screen
// keeps the browser from its own use of the PC's keys but Shift+Tab, and
// the focus comes back to it after a report is downloaded or removed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import {
  download, noticeShown as notice, openPage, rowsOf, settled, shownWhen, typeScript,
} from './page_session.mjs';

const nameRow = (record) => rowsOf(record)[2];
const kAsking = 'Click the screen or Tab to it to type';
const kTyping = 'Keys go to the program; Shift+Tab leaves it';

test('a key while the screen has no focus types nothing, and the page says so', async () => {
  const session = await openPage();
  const { page } = session;
  try {
    await typeScript(page, 'key Enter\ntext ab\n');
    await page.click('header h1');
    assert.equal(await notice(page), kAsking);
    await page.keyboard.type('xyz');

    await page.click('#monitor');
    assert.equal(await notice(page), kTyping);
    await typeScript(page, 'text c\n');
    // Keys come in order: once the c is on the screen, so would be the others.
    const shown = await shownWhen(page, (record) => /\[ab[cxyz]/.test(nameRow(record)), 'the c');
    assert.match(nameRow(shown.record), /\[abc[: ]/);
  } finally {
    await session.close();
  }
});

test('Backspace, Space, the arrows and F5 on the screen neither navigate nor scroll, Ctrl+V still pastes', async () => {
  const session = await openPage();
  const { page, url } = session;
  try {
    // A page to go back to, and room to scroll.
    await page.goto('about:blank');
    await page.goto(url);
    await page.waitForFunction(() => window.kestrion && window.kestrion.presented().length > 0);
    await page.click('#monitor');
    await page.evaluate(() => {
      document.body.style.height = '5000px';
      window.kept = [];
      document.addEventListener('keydown', (event) => window.kept.push(event.defaultPrevented));
    });
    await typeScript(page, 'key Enter\ntext abc\n');
    for (const key of ['Backspace', 'Space', 'ArrowDown', 'PageDown', 'F5', 'End']) {
      await page.keyboard.press(key);
      await settled(page);
    }
    assert.deepEqual(await page.evaluate(() => window.kept.slice(-6)), Array(6).fill(true));
    // Ctrl with a letter is the browser's (Ctrl+V pastes, Ctrl+F finds).
    for (const letter of ['KeyV', 'KeyF']) {
      await page.keyboard.down('Control');
      await page.keyboard.press(letter);
      await page.keyboard.up('Control');
    }
    assert.deepEqual(await page.evaluate(() => window.kept.slice(-4)), Array(4).fill(false), 'Ctrl, V, Ctrl, F');
    assert.equal(page.url(), url);
    assert.equal(await page.evaluate(() => window.scrollY), 0);
    // Backspace reached the program instead.
    await shownWhen(page, (record) => /\[ab[^c]/.test(nameRow(record)), 'the c rubbed out');
  } finally {
    await session.close();
  }
});

test('text an input method composes types its code page 437 characters', async () => {
  const session = await openPage();
  const { page } = session;
  try {
    await typeScript(page, 'key Enter\ntext a\n');
    const cdp = await page.createCDPSession();
    await cdp.send('Input.imeSetComposition', { text: 'x', selectionStart: 1, selectionEnd: 1 });
    // The euro sign has no code page 437 code; the field takes no é.
    await cdp.send('Input.insertText', { text: 'x\u00e9\u20acy' });
    await settled(page);
    const shown = await shownWhen(page, (record) => /\[ax/.test(nameRow(record)), 'the composed text');
    assert.match(nameRow(shown.record), /\[axy[: ]/);
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});

test('after a report is downloaded or removed, keys go to the screen again', async () => {
  const keys = await readFile(new URL('courier.keys', import.meta.url), 'utf8');
  const session = await openPage();
  const { page } = session;
  const onScreen = () => page.evaluate(() => document.activeElement.id === 'keys');
  try {
    await typeScript(page, keys);
    await page.waitForSelector('#reports a[download="SC-COUR.APP"]');
    await download(session, 'SC-COUR.APP');
    assert.equal(await onScreen(), true, 'the screen has the focus after the download');
    assert.equal(await notice(page), kTyping);
    // Back on the menu, Courier still chosen: Enter opens its form.
    await typeScript(page, 'key Enter\n');
    await shownWhen(page, (record) => rowsOf(record)[0].includes('Courier'), 'the Courier form');

    await page.click('#reports li button');
    await page.waitForSelector('#reports li', { hidden: true });
    assert.equal(await onScreen(), true, 'the screen has the focus after the removal');
    await typeScript(page, 'text Kim\n');
    await shownWhen(page, (record) => /\[Kim[: ]/.test(nameRow(record)), 'the name typed');
  } finally {
    await session.close();
  }
});

test('once the program has ended the page no longer asks for a click to type', async () => {
  const session = await openPage();
  const { page } = session;
  try {
    await typeScript(page, 'key ArrowUp\nkey Enter\n');
    await page.waitForSelector('#ended:not([hidden])');
    assert.equal(await notice(page), null);
    await page.click('header h1');
    await page.click('#monitor');
    await page.click('header h1');
    assert.equal(await notice(page), null);
  } finally {
    await session.close();
  }
});

test('text a soft keyboard or dictation inserts is typed, and its Backspace and Enter are keys', async () => {
  const session = await openPage();
  const { page } = session;
  try {
    await typeScript(page, 'key Enter\n');
    const cdp = await page.createCDPSession();
    await cdp.send('Input.insertText', { text: 'Kim Lee' });
    await shownWhen(page, (record) => /\[Kim Lee[: ]/.test(nameRow(record)), 'the inserted text');
    await page.$eval('#keys', (keys) => keys.dispatchEvent(
      new InputEvent('beforeinput', { inputType: 'deleteContentBackward', cancelable: true })));
    await shownWhen(page, (record) => /\[Kim Le[: ]/.test(nameRow(record)), 'the e rubbed out');
    await page.$eval('#keys', (keys) => keys.dispatchEvent(
      new InputEvent('beforeinput', { inputType: 'insertLineBreak', cancelable: true })));
    await cdp.send('Input.insertText', { text: 'KL' });
    await shownWhen(page, (record) => rowsOf(record).some((row) => /Abbr.*\[KL/.test(row)), 'the next field typed');
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});

test('on a touch screen, buttons beside the picture are the menu\'s keys', async () => {
  const session = await openPage({
    viewport: { width: 390, height: 844, hasTouch: true, isMobile: true }, clickScreen: false,
  });
  const { page } = session;
  try {
    const buttons = await page.$$eval('#touch-keys button', (all) => all.map((button) => [
      getComputedStyle(button).display !== 'none', button.getAttribute('aria-label') || button.textContent]));
    assert.deepEqual(buttons, [[true, 'Up arrow'], [true, 'Down arrow'], [true, 'Enter'], [true, 'Escape']]);
    await page.tap('#touch-keys button[data-key="ArrowUp"]');
    await page.tap('#touch-keys button[data-key="Enter"]');
    await page.waitForSelector('#ended:not([hidden])');
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});
