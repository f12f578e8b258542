// Where the browser lets the page keep nothing, the page still starts, runs
// and offers each report it writes, and says that the report will not
// survive a reload.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { download, expectedRun, openPage, typeScript } from './page_session.mjs';

const kKeys = await readFile(new URL('courier.keys', import.meta.url), 'utf8');

const kRefusals = [
  {
    name: 'site data blocked altogether (localStorage throws, IndexedDB denies)',
    options: { blockSiteData: true },
    told: true,
  },
  {
    name: 'IndexedDB refused at opening, as in a sandboxed frame',
    options: {
      prepare: () => {
        IDBFactory.prototype.open = () => {
          throw new DOMException('The operation is insecure.', 'SecurityError');
        };
      },
    },
    told: true,
  },
  {
    name: 'no IndexedDB at all',
    options: { prepare: () => Object.defineProperty(window, 'indexedDB', { value: undefined }) },
    told: true,
  },
  {
    // Nothing to tell yet, but nothing to wait for either.
    name: 'IndexedDB that never answers',
    options: { prepare: () => { IDBFactory.prototype.open = () => ({}); } },
    told: false,
  },
];

for (const refusal of kRefusals) {
  test(`with ${refusal.name} the report is offered`, async () => {
    const expected = await expectedRun(kKeys);
    assert.deepEqual([...expected.files.keys()], ['SC-COUR.APP']);
    const session = await openPage(refusal.options);
    const { page } = session;
    try {
      // The picture setting is remembered where it can be, and works where not.
      await page.select('#scaling', '4:3');
      await page.click('#monitor');
      await typeScript(page, kKeys);
      await page.waitForSelector('#reports a[download="SC-COUR.APP"]');
      assert.ok((await download(session, 'SC-COUR.APP')).equals(expected.files.get('SC-COUR.APP')));
      const told = await page.$eval('#not-kept', (note) => !note.hidden && note.textContent);
      if (refusal.told) assert.match(told, /will not survive a reload/);
      else assert.equal(told, false);
      assert.deepEqual(session.errors, []);
    } finally {
      await session.close();
    }
  });
}

test('where IndexedDB works nothing is said about keeping', async () => {
  const session = await openPage();
  try {
    await session.page.evaluate(() => window.kestrion.reportsKept());
    assert.equal(await session.page.$eval('#not-kept', (note) => note.hidden), true);
  } finally {
    await session.close();
  }
});
