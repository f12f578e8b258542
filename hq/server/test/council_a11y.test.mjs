// The council's pages as a screen reader's user meets them: axe-core finds
// nothing wrong on the login (also after a refusal), the list (with an
// application without a name and one of each status) and an application's
// page, at a desk's width and a phone's; a refused login says why, tied to
// its fields, with the name kept; a decision is confirmed in a status
// message and the title; every status is legible. Screenshots at 320 CSS
// pixels go to KESTRION_SCREENSHOTS.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { axeViolations, launchBrowser } from '../../../platform/web/test/browser.mjs';
import { sampleReport, startServer, submit } from './hq_server.mjs';

const hq = process.env.KESTRION_HQ;
const screenshots = process.env.KESTRION_SCREENSHOTS;
const kWidths = [1280, 320];

// WCAG's contrast ratio of two computed colours, "rgb(r, g, b)".
function contrast(one, other) {
  const luminance = (colour) => {
    const [r, g, b] = colour.match(/\d+(\.\d+)?/g).slice(0, 3).map((c) => {
      const v = Number(c) / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(one), luminance(other)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

// axe-core on the page as it is, at each width; a screenshot at the last.
async function audit(page, name) {
  for (const width of kWidths) {
    await page.setViewport({ width, height: 800 });
    assert.deepEqual(await axeViolations(page), [], `${name} at ${width} CSS px`);
  }
  if (screenshots) await page.screenshot({ path: join(screenshots, `council-${name}-320.png`), fullPage: true });
}

async function decide(page, url, id, action) {
  await page.goto(`${url}/council/applications/${id}`);
  await Promise.all([page.waitForNavigation(), page.click(`button[value=${action}]`)]);
}

test('the council pages tell a screen reader what they show and what changed', async () => {
  const data = await mkdtemp(join(tmpdir(), 'kestrion-hq-council-a11y-'));
  execFileSync(hq, ['init', '--data', data]);
  execFileSync(hq, ['council', 'add', 'alice', '--data', data], { input: 'open sesame 42 lanterns\n' });
  const { server, url } = await startServer(data);
  const { browser } = await launchBrowser();
  try {
    const nameless = Buffer.from(sampleReport(3, 'Nobody').toString('latin1')
      .replace(/Real Name: [^\r]*/, 'Real Name: '), 'latin1');
    await submit(url, 3, 'Nobody', [], nameless);
    const { id: held } = await submit(url, 1, 'Held Hal');
    const { id: accepted } = await submit(url, 6, 'Yes Yan');
    const { id: rejected } = await submit(url, 2, 'No Nat');

    const page = await browser.newPage();
    await page.goto(`${url}/council/login`);
    await audit(page, 'login');

    await page.type('input[name=name]', 'alice');
    await page.type('input[name=password]', 'not the password');
    await Promise.all([page.waitForNavigation(), page.click('button[type=submit]')]);
    assert.equal(await page.title(), 'Wrong name or password - Log in - kESTRiON council');
    const refusal = await page.$eval('[role=alert]', (alert) => ({ id: alert.id, text: alert.textContent }));
    assert.equal(refusal.text, 'Wrong name or password.');
    const fields = await page.$$eval('form input:not([type=hidden])', (inputs) =>
      inputs.map((input) => [input.name, input.value, input.getAttribute('aria-describedby')]));
    assert.deepEqual(fields, [['name', 'alice', refusal.id], ['password', '', refusal.id]]);
    await audit(page, 'login-refused');

    await page.type('input[name=password]', 'open sesame 42 lanterns');
    await Promise.all([page.waitForNavigation(), page.click('button[type=submit]')]);
    assert.match(page.url(), /\/council\/$/);

    await decide(page, url, accepted, 'accepted');
    await decide(page, url, rejected, 'rejected');
    await decide(page, url, held, 'hold');
    assert.equal(await page.$eval('[role=status]', (status) => status.textContent), `No. ${held} is now on hold`);
    assert.equal(await page.title(), `No. ${held} is now on hold - kESTRiON council`);
    const logHeaders = await page.$$eval('table.log th[scope=col]', (ths) => ths.map((th) => th.textContent));
    assert.deepEqual(logHeaders, ['When', 'Who', 'What', 'Note']);
    await audit(page, 'application');
    // A status named by anything but the table is not shown.
    await page.goto(`${url}/council/applications/${held}?done=${encodeURIComponent('<b>Erased</b>')}`);
    assert.equal(await page.$('[role=status]'), null);

    await page.goto(`${url}/council/`);
    assert.deepEqual(await page.$$eval('table.list tbody td:nth-child(4)', (tds) => tds.map((td) => td.textContent)),
      ['Jane Q. Public', 'Jane Q. Public', 'Jane Q. Public', '(no name)']);
    await audit(page, 'list');
    // At a phone's width the column headers are out of sight but still read.
    const seen = await page.$eval('table.list thead', (thead) => thead.getBoundingClientRect().width);
    assert.ok(seen <= 1, `the column headers take ${seen} px`);
    const tree = await page.accessibility.snapshot({ interestingOnly: false });
    const columnHeaders = [];
    const walk = (node) => {
      if (node.role === 'columnheader') columnHeaders.push(node.name);
      (node.children || []).forEach(walk);
    };
    walk(tree);
    assert.deepEqual(columnHeaders, ['No.', 'Received', 'Division', 'Name', 'Handle', 'Status', 'Votes', 'From']);
    const statuses = await page.$$eval('table.list td.status', (tds) => tds.map((td) =>
      [td.textContent, getComputedStyle(td).color, getComputedStyle(document.body).backgroundColor]));
    assert.deepEqual(statuses.map(([label]) => label).sort(), ['accepted', 'new', 'on hold', 'rejected']);
    for (const [label, colour, background] of statuses)
      assert.ok(contrast(colour, background) >= 4.5, `${label}: ${colour} on ${background}`);
  } finally {
    await browser.close();
    server.kill('SIGTERM');
    await rm(data, { recursive: true, force: true });
  }
});
