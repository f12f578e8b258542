// While the page is hidden nothing runs; back in view, the machine goes on
// from where it was, with no burst of the frames it missed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { dacOf, openPage, screen } from './page_session.mjs';

// The brightest DAC component of a frame record: the fade's level.
const levelOf = (record) => Math.max(...dacOf(record));

async function setHidden(page, hidden) {
  await page.evaluate((isHidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => isHidden });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a hidden page holds the start-up fade, which goes on from there once shown', async () => {
  const session = await openPage();
  const { page } = session;
  try {
    await page.waitForFunction(() => window.kestrion.presented().length > 0);
    await setHidden(page, true);
    const held = levelOf((await screen(page)).record);
    await new Promise((resolve) => setTimeout(resolve, 2000));
    assert.equal(levelOf((await screen(page)).record), held, 'nothing ran while hidden');
    assert.ok(held < 63, 'hidden during the fade');

    const shownAt = Date.now();
    await setHidden(page, false);
    await new Promise((resolve) => setTimeout(resolve, 100));
    const after = levelOf((await screen(page)).record);
    // A level a frame since it was shown again, not the two seconds missed.
    const frames = Math.ceil(((Date.now() - shownAt) / 1000) * 70.087);
    assert.ok(after > held && after <= held + frames + 2,
              `the fade went on from ${held} to ${after} in ${frames} frames`);
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});
