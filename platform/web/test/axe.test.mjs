// axe-core finds nothing wrong with the page and its plain form, on a wide
// window and on a phone's, with reports offered.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { axeViolations } from './browser.mjs';
import { openPage } from './page_session.mjs';

for (const width of [1280, 320]) {
  for (const search of ['', '?plain']) {
    test(`axe finds nothing on the page${search} at ${width} CSS pixels`, async () => {
      const session = await openPage({ search, viewport: { width, height: 720 } });
      const { page } = session;
      try {
        if (search) {
          await page.focus('#plain-answer-0');
          await page.keyboard.type('Zo\u00eb');  // a refusal told beside the field
          await page.keyboard.press('Enter');
          await page.waitForSelector('#reports li');
        }
        assert.deepEqual(await axeViolations(page), []);
      } finally {
        await session.close();
      }
    });
  }
}
