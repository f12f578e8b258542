// Whole applications typed into the page as a person would: the reports it
// offers are the headless face's reports of the same keys, byte for byte,
// and they are still there after a reload until removed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { download, expectedRun, openPage, typeScript } from './page_session.mjs';

const script = async (name) => readFile(new URL(name, import.meta.url), 'utf8');

test('an Artist and a Courier application give the headless face\'s reports, kept over a reload', async () => {
  const keys = (await script('artist.keys')) + (await script('courier.keys'));
  const expected = await expectedRun(keys);
  assert.deepEqual([...expected.files.keys()].sort(), ['JD-ART.APP', 'SC-COUR.APP']);

  const session = await openPage();
  try {
    await typeScript(session.page, keys);
    for (const [name, bytes] of expected.files) {
      await session.page.waitForSelector(`#reports a[download="${name}"]`);
      assert.ok((await download(session, name)).equals(bytes), `${name} as the headless face wrote it`);
    }
    assert.deepEqual(session.errors, []);

    await session.page.evaluate(() => window.kestrion.reportsStored());
    await session.page.reload();
    await session.page.waitForFunction(() => window.kestrion && window.kestrion.reportsKept());
    await session.page.waitForSelector('#reports a[download="SC-COUR.APP"]');
    await session.page.click('#reports li:first-child button');
    await session.page.evaluate(() => window.kestrion.reportsStored());
    await session.page.reload();
    await session.page.waitForFunction(() => window.kestrion && window.kestrion.reportsKept());
    await session.page.waitForSelector('#reports a[download="SC-COUR.APP"]');
    const listed = await session.page.$$eval('#reports a', (links) => links.map((a) => a.download));
    assert.deepEqual(listed, ['SC-COUR.APP'], 'the removed report stays removed');
  } finally {
    await session.close();
  }
});
