// Text pasted on the screen is typed as keys, as fast as the program reads
// them and none lost: its printable code page 437 characters, the rest
// dropped. Ctrl-Break ends a long paste.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { expectedRun, openPage, rowsOf, shownWhen, typeScript } from './page_session.mjs';

// A paste on the screen, as the browser delivers one.
async function paste(page, text) {
  await page.$eval('#keys', (keys, pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    keys.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

// Until every key of the paste is typed and read.
async function pasted(page) {
  await page.waitForFunction(() => window.kestrion.pasteLeft() === 0 && !window.kestrion.keysPending(),
                             { polling: 5 });
}

test('a paste longer than the keyboard buffer types its printable characters, in order', async () => {
  // Line breaks, a tab, a control, a picture of a control, a character the
  // code page lacks; é is in the code page, but the field does not take it.
  const text = 'Jane\r\nDoe\tof the \u001b\u263Agroup \u20acé and the reference line ' +
               'that goes on past the end of the field';
  const typed = 'JaneDoeof the group é and the reference line that goes on past the end of the field';
  const expected = await expectedRun(`key Enter\ntext ${typed}\n`);
  const session = await openPage();
  const { page } = session;
  try {
    await typeScript(page, 'key Enter\n');
    await paste(page, text);
    await pasted(page);
    const want = rowsOf(expected.frame);
    assert.match(want[2], /\[JaneDoeof the group  and the reference /);
    // The screen as the headless face left it after the same keys typed.
    await shownWhen(page, (record) => rowsOf(record).join('\n') === want.join('\n'), 'the pasted text');
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});

test('Ctrl-Break ends a long paste, and the program', async () => {
  const session = await openPage();
  const { page } = session;
  try {
    await typeScript(page, 'key Enter\n');
    const length = 200_000;
    await paste(page, 'x'.repeat(length));
    await page.waitForFunction((all) => window.kestrion.pasteLeft() < all - 20, {}, length);
    await typeScript(page, 'ctrl-c\n');
    await page.waitForSelector('#ended:not([hidden])');
    assert.equal(await page.$eval('#status', (status) => status.textContent), '255');
    assert.equal(await page.evaluate(() => window.kestrion.pasteLeft()), 0, 'the rest is not typed');
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});
