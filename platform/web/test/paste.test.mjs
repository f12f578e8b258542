// Text pasted on the screen is typed as keys, as fast as the program reads
// them and none lost: its printable code page 437 characters, the rest
// dropped. Ctrl-Break ends a long paste.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { expectedRun, openPage, rowsOf, shownWhen, typeScript } from './page_session.mjs';

// Pastes `text` on the screen as a person does: into the clipboard, then
// Ctrl+V, which the screen leaves to the browser.
async function paste(session, text) {
  const { page, url } = session;
  await page.browser().defaultBrowserContext()
    .overridePermissions(url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await page.evaluate((pasted) => navigator.clipboard.writeText(pasted), text);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV');
  await page.keyboard.up('Control');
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
    await paste(session, text);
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
    await paste(session, 'x'.repeat(length));
    // Under way: some of it typed, most of it still to come.
    await page.waitForFunction((all) => {
      const left = window.kestrion.pasteLeft();
      return left > 0 && left < all - 20;
    }, {}, length);
    await typeScript(page, 'ctrl-c\n');
    await page.waitForSelector('#ended:not([hidden])');
    assert.equal(await page.$eval('#status', (status) => status.textContent), '255');
    assert.equal(await page.evaluate(() => window.kestrion.pasteLeft()), 0, 'the rest is not typed');
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});
