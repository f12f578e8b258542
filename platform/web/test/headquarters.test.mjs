// The page served by the headquarters (kestrion-hq serve --page): an
// application typed as a person types it, sent with a work, and seen
// arriving in the council's list with its packet.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { launchBrowser } from './browser.mjs';
import { kPatience, typeScript } from './page_session.mjs';

const hq = process.env.KESTRION_HQ;

async function serve(data) {
  const server = spawn(hq, ['serve', '--data', data, '--listen', '127.0.0.1:0', '--page',
    process.env.KESTRION_PAGE], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    createInterface({ input: server.stdout }).on('line', (line) => {
      const at = line.indexOf('http://');
      if (at >= 0) resolve(line.slice(at).replace(/\/$/, ''));
    });
    server.on('exit', () => reject(new Error('kestrion-hq ended')));
  });
  return { server, url };
}

test('an application typed in the page is sent with its works and reaches the council', async () => {
  const folder = await mkdtemp(join(tmpdir(), 'kestrion-hq-page-'));
  const data = join(folder, 'data');
  execFileSync(hq, ['init', '--data', data]);
  execFileSync(hq, ['council', 'add', 'alice', '--data', data], { input: 'open sesame 42 lanterns\n' });
  const work = join(folder, 'LOGO.ANS');
  await writeFile(work, '\x1b[1;31mkESTRiON\x1b[0m');
  const { server, url } = await serve(data);
  const { browser } = await launchBrowser();
  try {
    const page = await browser.newPage();
    page.setDefaultTimeout(kPatience);
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(`${url}/`);
    await page.waitForFunction(() => window.kestrion && window.kestrion.presented().length > 0);
    await page.click('#monitor');
    await typeScript(page, await readFile(new URL('artist.keys', import.meta.url), 'utf8'));

    await page.waitForSelector('#reports a[download="JD-ART.APP"]');
    const input = await page.waitForSelector('#reports .works input[type=file]');
    await input.uploadFile(work);
    await page.waitForFunction(() => document.querySelector('#reports .outcome').textContent === '1 work added');
    // Sent by the keyboard: Shift+Tab leaves the screen for the last of the
    // reports' controls, the button that sends this report.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'keys');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')),
                 'Send JD-ART.APP to the group');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('#reports .outcome').textContent.startsWith('Received'));
    assert.equal(await page.$eval('#reports .outcome', (span) => span.textContent),
      'Received: application No. 1.');
    await page.screenshot({ path: join(process.env.KESTRION_SCREENSHOTS || folder, 'page-sent.png') });
    assert.deepEqual(errors, []);

    const council = await browser.newPage();
    await council.goto(`${url}/council/`);
    await council.type('input[name=name]', 'alice');
    await council.type('input[name=password]', 'open sesame 42 lanterns');
    await Promise.all([council.waitForNavigation(), council.click('button[type=submit]')]);
    // Each row's cells by their column's heading, so a column added to the
    // list moves nothing here.
    const rows = await council.$$eval('table.list', ([table]) => {
      const headings = [...table.querySelectorAll('thead th')].map((th) => th.textContent);
      return [...table.querySelectorAll('tbody tr')].map((tr) => Object.fromEntries(
        [...tr.querySelectorAll('td')].map((td, column) => [headings[column], td.textContent])));
    });
    assert.equal(rows.length, 1);
    assert.equal(rows[0].Division, 'Artist');
    assert.equal(rows[0].From, 'page');
    await Promise.all([council.waitForNavigation(), council.click('table.list a[href="/council/applications/1"]')]);
    assert.match(await council.$eval('p.downloads', (p) => p.textContent), /JD-ART\.ZIP \(1 work\)/);
    // The council's pages allow no script to fetch: the packet as its link
    // downloads it, with the session's cookie.
    const session = (await council.cookies()).find((cookie) => cookie.name === 'kestrion_hq_session');
    assert.ok(session.httpOnly);
    assert.equal(session.sameSite, 'Strict');
    const answer = await fetch(`${url}/council/applications/1/packet`,
      { headers: { Cookie: `${session.name}=${session.value}` } });
    assert.equal(answer.status, 200);
    const packet = Buffer.from(await answer.arrayBuffer()).toString('latin1');
    assert.ok(packet.startsWith('PK'));
    assert.ok(packet.includes('JD-ART.APP') && packet.includes('LOGO.ANS'));
    assert.ok(packet.includes('\x1b[1;31mkESTRiON\x1b[0m'), 'the work as it was sent (stored)');
  } finally {
    await browser.close();
    server.kill('SIGTERM');
    await rm(folder, { recursive: true, force: true });
  }
});

test('served without a headquarters the page offers no sending', async () => {
  const { servePage } = await import('./browser.mjs');
  const { server, url } = await servePage(process.env.KESTRION_PAGE);
  const { browser } = await launchBrowser();
  try {
    const page = await browser.newPage();
    page.setDefaultTimeout(kPatience);
    await page.goto(url);
    await page.waitForFunction(() => window.kestrion && window.kestrion.presented().length > 0);
    await page.click('#monitor');
    await typeScript(page, await readFile(new URL('courier.keys', import.meta.url), 'utf8'));
    await page.waitForSelector('#reports a[download="SC-COUR.APP"]');
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await page.$('#reports .send'), null);
  } finally {
    await browser.close();
    server.close();
  }
});
