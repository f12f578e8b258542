// The page by the keyboard alone: nothing takes the focus at load, Tab
// reaches the plain form's link first and then the screen, which shows a
// ring while it has the keys; Shift+Tab leaves the screen for the reports
// and Tab comes back to it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { tmpdir } from 'node:os';
import { downloaded, noticeShown, openPage, rowsOf, shownWhen, typeScript } from './page_session.mjs';

const focused = (page) => page.evaluate(() => {
  const at = document.activeElement;
  return at === document.body ? 'body' : at.id || at.getAttribute('aria-label') || at.textContent;
});

test('a keyboard-only walk: the plain form\'s link first, into the screen, out to the reports and back', async () => {
  const keys = await readFile(new URL('courier.keys', import.meta.url), 'utf8');
  const session = await openPage({ clickScreen: false });
  const { page } = session;
  try {
    assert.equal(await focused(page), 'body', 'no focus taken at load');
    assert.equal(await noticeShown(page), 'Click the screen or Tab to it to type');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'plain-link');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'scaling');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'keys');
    assert.equal(await noticeShown(page), 'Keys go to the program; Shift+Tab leaves it');
    assert.equal(await page.$eval('#monitor', (monitor) => getComputedStyle(monitor).outlineStyle), 'solid',
                 'a ring around the screen');
    await page.screenshot({ path: join(process.env.KESTRION_SCREENSHOTS || tmpdir(), 'page-focused.png') });

    await typeScript(page, keys);
    await page.waitForSelector('#reports a[download="SC-COUR.APP"]');
    // Tab is the program's; Shift+Tab leaves to the last of the reports' controls.
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'keys');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'Remove SC-COUR.APP');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await focused(page), 'SC-COUR.APP');
    assert.equal(await page.$eval('#monitor', (monitor) => getComputedStyle(monitor).outlineStyle), 'none');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'Remove SC-COUR.APP');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'keys', 'Tab from the last control comes back to the screen');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await focused(page), 'SC-COUR.APP');
    await page.keyboard.press('Enter');
    assert.ok((await downloaded(session, 'SC-COUR.APP')).length > 0);
    assert.equal(await focused(page), 'keys');
    await typeScript(page, 'key Enter\n');
    await shownWhen(page, (record) => rowsOf(record)[0].includes('Courier'), 'the Courier form');
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});
