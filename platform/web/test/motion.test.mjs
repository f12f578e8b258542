// Reduced motion: the menu shows at once at its full colours and then stands
// still, with no animation frame asked for while nothing changes; without
// it, the faithful fade and shimmer.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { dacOf, openPage, rowsOf, screen } from './page_session.mjs';

const levelOf = (record) => Math.max(...dacOf(record));
const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// Counts the animation frames the page asks for.
function countFrames() {
  window.framesAsked = 0;
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    window.framesAsked += 1;
    return ask(callback);
  };
}

const showsMenu = (record) => rowsOf(record)[20].includes('EXiT APPLiCATiON GENERATOR');

// Waits until the frame on the canvas is `done`; every frame seen on the
// way, in order.
async function until(page, done) {
  const seen = [];
  for (;;) {
    const record = Buffer.from(await page.evaluate(() => window.kestrion.presented()));
    seen.push(record);
    if (done(record)) return seen;
    await pause(5);
  }
}

test('with reduced motion the menu stands still and asks for no animation frame', async () => {
  const session = await openPage({
    prepare: countFrames,
    media: [{ name: 'prefers-reduced-motion', value: 'reduce' }],
  });
  const { page } = session;
  try {
    const seen = await until(page, showsMenu);
    for (const record of seen.filter(showsMenu)) {
      assert.equal(levelOf(record), 63, 'the menu comes at its full colours, not faded in');
    }
    await pause(300);
    const before = await screen(page);
    const asked = await page.evaluate(() => window.framesAsked);
    await pause(2000);
    const after = await screen(page);
    assert.ok(before.dots.equals(after.dots), 'the canvas is unchanged over 2 s');
    assert.ok(before.record.equals(after.record));
    assert.equal(await page.evaluate(() => window.framesAsked), asked, 'no animation frame asked for');
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});

test('without it the menu shimmers, as it always has', async () => {
  const session = await openPage();
  const { page } = session;
  try {
    const seen = await until(page, (record) => showsMenu(record) && levelOf(record) === 63);
    assert.ok(seen.some((record) => showsMenu(record) && levelOf(record) < 63), 'it fades in');
    const before = await screen(page);
    await pause(500);
    const after = await screen(page);
    assert.ok(!before.dots.equals(after.dots), 'the highlight has moved on');
  } finally {
    await session.close();
  }
});
