// After the end the page shows what the DOS prompt would, and the exit
// status: the credit after Exit, "^C" and 255 after Ctrl-C.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { assertCanvasShows, expectedRun, openPage, rowsOf, screen, typeScript } from './page_session.mjs';

async function endedStatus(page) {
  await page.waitForSelector('#ended:not([hidden])');
  return page.$eval('#status', (status) => status.textContent);
}

test('Exit leaves the credit in its colours and status 1', async () => {
  const keys = 'key ArrowUp\nkey Enter\n';
  const expected = await expectedRun(keys);
  assert.equal(expected.status, 1);
  const session = await openPage();
  try {
    await typeScript(session.page, keys);
    assert.equal(await endedStatus(session.page), '1');
    const { record, dots } = await screen(session.page);
    assert.deepEqual(rowsOf(record), rowsOf(expected.frame));
    assert.ok(record.subarray(9, 9 + 4000).equals(expected.frame.subarray(9, 9 + 4000)),
              'the credit in the colours the headless face ends with');
    await assertCanvasShows(record, dots);
    assert.ok(await session.page.$eval('#again', (button) => document.activeElement === button));
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});

test('Ctrl-C ends with "^C" and status 255, and the page starts again', async () => {
  const session = await openPage();
  try {
    await typeScript(session.page, 'key Enter\ntext Half an answ\nctrl-c\n');
    assert.equal(await endedStatus(session.page), '255');
    const { record, dots } = await screen(session.page);
    assert.deepEqual(rowsOf(record), ['^C'.padEnd(80), ...Array(24).fill(' '.repeat(80))]);
    await assertCanvasShows(record, dots);

    await session.page.click('#again');
    await session.page.waitForSelector('#ended[hidden]');
    await session.page.waitForFunction(() => window.kestrion && window.kestrion.presented().length > 0);
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});
