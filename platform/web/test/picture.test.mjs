// The canvas holds the rasteriser's picture of the frame the page shows:
// the menu once it has faded in, and a form with text typed into it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { assertCanvasShows, dacOf, expectedRun, openPage, rowsOf, shownWhen, typeScript } from './page_session.mjs';

test('the menu after its fade-in and a form with typed text are the rasteriser\'s pictures', async () => {
  const menu = await expectedRun('');
  const form = await expectedRun('key Enter\ntext Hello, World\n');
  const session = await openPage();
  try {
    const fadedIn = await shownWhen(session.page, (record) => dacOf(record).equals(dacOf(menu.frame)),
                                    'the menu faded in');
    await assertCanvasShows(fadedIn.record, fadedIn.dots);

    await typeScript(session.page, 'key Enter\ntext Hello, World\n');
    assert.match(rowsOf(form.frame)[2], /Hello, World/);
    const typed = await shownWhen(session.page, (record) => dacOf(record).equals(dacOf(form.frame)) &&
                                  rowsOf(record).join() === rowsOf(form.frame).join(),
                                  'the form faded in with the text typed');
    await assertCanvasShows(typed.record, typed.dots);
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});
