// The council's pages in headless Chromium: log in, see the applications,
// open one, decide, see the log; an answer of <script> stays text. The
// pages are screenshot, at a desk's width and a phone's, into
// KESTRION_SCREENSHOTS.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtemp, rm, mkdir } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser } from '../../../platform/web/test/browser.mjs';
import { startServer, submit } from './hq_server.mjs';

const hq = process.env.KESTRION_HQ;
const screenshots = process.env.KESTRION_SCREENSHOTS;

test('the council logs in, lists, opens, decides and sees the log', async () => {
  const data = await mkdtemp(join(tmpdir(), 'kestrion-hq-council-'));
  execFileSync(hq, ['init', '--data', data]);
  execFileSync(hq, ['council', 'add', 'alice', '--data', data], { input: 'open sesame 42 lanterns\n' });
  const { server, url } = await startServer(data);
  const { browser } = await launchBrowser();
  try {
    await submit(url, 3, 'Tracker Tom');
    const { id: artist, receipt } = await submit(url, 1, '<script>window.pwned=1</script>',
      [['LOGO.ANS', '\x1b[1;31mART'], ['SCENE.PNG', 'png']]);
    await submit(url, 6, 'Modem Mo');

    const page = await browser.newPage();
    await page.setViewport({ width: 1100, height: 900 });
    await page.goto(`${url}/council/`);
    assert.match(page.url(), /\/council\/login$/);
    await page.type('input[name=name]', 'alice');
    await page.type('input[name=password]', 'open sesame 42 lanterns');
    await Promise.all([page.waitForNavigation(), page.click('button[type=submit]')]);
    assert.match(page.url(), /\/council\/$/);

    const counts = await page.$$eval('nav.divisions a', (links) => links.map((a) => a.textContent));
    assert.deepEqual(counts, ['All 3', 'Artist 1', 'Coders 0', 'Music 1', 'Lit 0', 'Distribution 0',
      'Courier 1']);
    const handles = await page.$$eval('table.list tbody tr td:nth-child(5)', (cells) =>
      cells.map((td) => td.textContent));
    assert.deepEqual(handles, ['Modem Mo', '<script>window.pwned=1</script>', 'Tracker Tom']);
    if (screenshots) await page.screenshot({ path: join(screenshots, 'council-list.png'), fullPage: true });

    await Promise.all([page.waitForNavigation(),
      page.click(`table.list a[href="/council/applications/${artist}"]`)]);
    const answers = await page.$$eval('table.answers tr', (rows) =>
      rows.map((tr) => [tr.cells[0].textContent, tr.cells[1].textContent]));
    assert.equal(answers.length, 17);
    assert.deepEqual(answers.find(([, answer]) => answer.startsWith('<script>')),
      [answers.find(([, answer]) => answer.startsWith('<script>'))[0], '<script>window.pwned=1</script>']);
    assert.equal(await page.evaluate(() => window.pwned), undefined);
    assert.match(await page.$eval('pre.report', (pre) => pre.textContent),
      /─── General Information ────────────────────/);
    assert.match(await page.$eval('p.downloads', (p) => p.textContent), /JQ-ART\.ZIP \(2 works\)/);
    if (screenshots) await page.screenshot({ path: join(screenshots, 'council-application.png'), fullPage: true });

    await page.type('textarea[name=note]', 'Fine ANSi work; ask for a VGA.');
    await Promise.all([page.waitForNavigation(), page.click('button[value=hold]')]);
    const message = '<script>window.pwned=2</script> Welcome aboard.';
    await page.type('textarea[name=message]', message);
    await Promise.all([page.waitForNavigation(), page.click('button[value=accepted]')]);
    const log = await page.$$eval('table.log tbody tr', (rows) =>
      rows.map((tr) => [...tr.querySelectorAll('td')].slice(1).map((td) => td.textContent)));
    assert.deepEqual(log, [['page', 'received', ''], ['alice', 'hold', 'Fine ANSi work; ask for a VGA.'],
      ['council', 'status', 'hold'], ['alice', 'message', message], ['alice', 'accepted', ''],
      ['council', 'status', 'accepted']]);
    assert.equal(await page.$eval('p.facts .status', (s) => s.textContent), 'accepted');

    await page.setViewport({ width: 390, height: 844, isMobile: true });
    await page.reload();
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 0, `the page is ${overflow} px wider than a phone`);
    if (screenshots) await page.screenshot({ path: join(screenshots, 'council-phone.png'), fullPage: true });
    await page.goto(`${url}/council/?status=accepted`);
    const accepted = await page.$$eval('table.list tbody tr', (rows) => rows.length);
    assert.equal(accepted, 1);

    // The applicant, on a phone, with the receipt alone.
    const applicant = await browser.newPage();
    await applicant.setViewport({ width: 390, height: 844, isMobile: true });
    await applicant.goto(`${url}/status`);
    await applicant.type('input[name=receipt]', receipt.toLowerCase());
    await Promise.all([applicant.waitForNavigation(), applicant.click('button[type=submit]')]);
    const standing = await applicant.$$eval('dl.standing dd', (cells) => cells.map((dd) => dd.textContent));
    assert.deepEqual([standing[0], standing[2], standing[3]], ['Artist', 'accepted', message]);
    assert.equal(await applicant.evaluate(() => window.pwned), undefined);
    const wider = await applicant.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(wider <= 0, `the status page is ${wider} px wider than a phone`);
    if (screenshots) await applicant.screenshot({ path: join(screenshots, 'status-phone.png'), fullPage: true });
  } finally {
    await browser.close();
    server.kill('SIGTERM');
    await rm(data, { recursive: true, force: true });
  }
});
