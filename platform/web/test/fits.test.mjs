// The page fits any window: the whole screen inside the viewport, at the
// largest size that fits, by a whole factor with crisp dots where that
// leaves little unused, else smoothed; on a narrow window the reports go
// under the screen. Sized in CSS pixels, it grows with the browser's zoom.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { tmpdir } from 'node:os';
import { openPage } from './page_session.mjs';

const kShots = process.env.KESTRION_SCREENSHOTS || tmpdir();

// factor: the whole factor expected, or 'fit': the largest size that
// fits, smoothed; under: the reports under the screen (else beside it).
const kViewports = [
  { width: 360, height: 640, factor: 'fit', under: true },
  { width: 390, height: 844, factor: 'fit', under: true },
  { width: 800, height: 600, factor: 1, under: true },
  { width: 1280, height: 800, factor: 'fit', under: false },
  { width: 1920, height: 1080, factor: 2, under: false },
  { width: 1280, height: 400, factor: 'fit', under: false },
];

for (const viewport of kViewports) {
  test(`at ${viewport.width}x${viewport.height} the whole screen is in the viewport`, async () => {
    const session = await openPage({ viewport: { width: viewport.width, height: viewport.height } });
    const { page } = session;
    try {
      await new Promise((resolve) => setTimeout(resolve, 300));  // the fade-in under way
      const seen = await page.evaluate(() => {
        const box = (selector) => {
          const { left, top, right, bottom, width, height } =
            document.querySelector(selector).getBoundingClientRect();
          return { left, top, right, bottom, width, height };
        };
        const canvas = document.getElementById('canvas');
        return {
          monitor: box('#monitor'),
          canvas: box('#canvas'),
          header: box('header'),
          aside: box('aside'),
          rendering: getComputedStyle(canvas).imageRendering,
          pageWidth: document.documentElement.scrollWidth,
          // Where scroll bars take room, a narrow page keeps it for one.
          contentWidth: document.querySelector('main').clientWidth,
          viewWidth: document.documentElement.clientWidth,
          viewHeight: document.documentElement.clientHeight,
        };
      });
      await page.screenshot({ path: join(kShots, `page-${viewport.width}x${viewport.height}.png`) });
      const inside = (what, { left, top, right, bottom }) => {
        assert.ok(left >= 0 && top >= 0 && right <= seen.viewWidth && bottom <= seen.viewHeight,
                  `${what} ${JSON.stringify({ left, top, right, bottom })} in ${seen.viewWidth}x${seen.viewHeight}`);
      };
      inside('the screen with its border', seen.monitor);
      inside('the header', seen.header);
      assert.ok(seen.pageWidth <= seen.viewWidth, 'nothing to scroll sideways');
      if (viewport.factor === 'fit') {
        assert.notEqual(seen.canvas.width % 720, 0, `${seen.canvas.width} wide`);
        assert.equal(seen.rendering, 'auto', 'smoothed between whole factors');
        // The largest that fits: it fills the room in one direction.
        const room = viewport.under
          ? seen.contentWidth - seen.monitor.width
          : Math.min(seen.viewHeight - seen.header.bottom - seen.monitor.height,
                     seen.aside.left - seen.monitor.width);
        assert.ok(room <= 2, `${room} px to spare`);
      } else {
        assert.deepEqual([seen.canvas.width, seen.canvas.height],
                         [720 * viewport.factor, 400 * viewport.factor]);
        assert.equal(seen.rendering, 'pixelated', 'crisp dots at a whole factor');
      }
      if (viewport.under) assert.ok(seen.aside.top >= seen.monitor.bottom, 'the reports under the screen');
      else assert.ok(seen.aside.left >= seen.monitor.right, 'the reports beside the screen');
      assert.deepEqual(session.errors, []);
    } finally {
      await session.close();
    }
  });
}

// The browser's zoom at 200 % halves the window's CSS pixels and doubles
// the device pixels to each: the picture takes more of the screen's dots.
test('the picture grows with the browser\'s zoom', async () => {
  const dots = [];
  for (const zoom of [1, 2]) {
    const session = await openPage({
      viewport: { width: 1280 / zoom, height: 800 / zoom, deviceScaleFactor: zoom },
    });
    try {
      const { width, height } = await session.page.$eval('#canvas', (canvas) => {
        const box = canvas.getBoundingClientRect();
        return { width: box.width, height: box.height };
      });
      assert.ok(Math.abs(width / height - 720 / 400) < 0.01, `${width}x${height}`);
      dots.push(width * zoom);
      await session.page.screenshot({ path: join(kShots, `page-zoom-${zoom * 100}.png`) });
    } finally {
      await session.close();
    }
  }
  assert.ok(dots[1] > dots[0], `${dots[1]} dots wide at 200 %, ${dots[0]} at 100 %`);
});
