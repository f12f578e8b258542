// On a plain static host the page asks for nothing that fails: its own
// hq.json says that no headquarters serves it, and no error is logged.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage } from './page_session.mjs';

for (const search of ['', '?plain']) {
  test(`the page${search} on a static server logs no error and offers no sending`, async () => {
    const session = await openPage({ search });
    const { page } = session;
    try {
      const asked = [];
      page.on('requestfinished', (request) => asked.push([request.url(), request.response().status()]));
      await page.reload();
      await page.waitForFunction(() => window.Module && window.Module.page &&
                                 window.Module.page.headquarters.then(() => true));
      await new Promise((resolve) => setTimeout(resolve, 500));
      assert.deepEqual(asked.filter(([, status]) => status >= 400), []);
      assert.ok(asked.some(([url, status]) => url.endsWith('/hq.json') && status === 200), JSON.stringify(asked));
      assert.equal(await page.evaluate(() => Module.page.headquarters), null);
      assert.deepEqual(session.consoleErrors, []);
      assert.deepEqual(session.errors, []);
    } finally {
      await session.close();
    }
  });
}
