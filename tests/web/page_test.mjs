// The browser test: the real page (build-web/site) in Debian's headless chromium.
//   node tests/web/page_test.mjs SITE_DIR BUILD_DIR
// BUILD_DIR holds the native hoistmar (its `list` names the flags) and hoistmar-shot (the
// pictures the canvas must equal, pixel for pixel, for the same sequence of flags).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, test } from "node:test";
import { launchChromium, openPage, serveFolders } from "./browser.mjs";

const [siteDir, buildDir] = process.argv.slice(2);
assert.ok(siteDir && buildDir, "usage: node page_test.mjs SITE_DIR BUILD_DIR");

// The catalogue as the native program lists it: "* KEY:", "  aliases: A, B", then the title.
function listing() {
  let text;
  try {
    text = execFileSync(join(buildDir, "hoistmar"), ["list"], { encoding: "utf8" });
  } catch (error) {
    text = error.stdout;  // `list` ends with status 2
  }
  const flags = [];
  for (const line of text.split("\n")) {
    const key = line.match(/^\* (.+):$/);
    if (key) { flags.push({ key: key[1], aliases: [], title: null }); continue; }
    const flag = flags.at(-1);
    if (!flag || flag.title !== null) continue;
    const aliases = line.match(/^  aliases: (.+)$/);
    if (aliases) flag.aliases = aliases[1].split(", ");
    else if (line.startsWith("  ")) flag.title = line.trim();
  }
  return flags;
}

const flags = listing();
const exportRoot = mkdtempSync(join(tmpdir(), "hoistmar-web-test-"));
// The native export of one sequence of flags, in its own folder under the server's root.
function exportSequence(name, keys) {
  mkdirSync(join(exportRoot, name), { recursive: true });
  execFileSync(join(buildDir, "hoistmar-shot"), ["--title", "--out", join(exportRoot, name), ...keys]);
  return keys.map(key => `${name}/${key.replaceAll("/", "_")}.png`);
}

let server, browser, page;
before(async () => {
  server = await serveFolders([siteDir, exportRoot]);
  browser = await launchChromium();
  page = await browser.newPage();
});
after(async () => {
  await browser?.close();
  server?.close();
  rmSync(exportRoot, { recursive: true, force: true });
});

// How many of the canvas's pixels differ from the picture at `path` (any channel).
async function pixelsDifferingFrom(path) {
  return page.evaluate(async path => {
    const png = await (await fetch(path)).blob();
    const bitmap = await createImageBitmap(png, { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    const reference = new OffscreenCanvas(bitmap.width, bitmap.height).getContext("2d");
    reference.drawImage(bitmap, 0, 0);
    const screen = document.getElementById("screen");
    if (bitmap.width !== screen.width || bitmap.height !== screen.height) return -1;
    const expected = reference.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const actual = screen.getContext("2d").getImageData(0, 0, screen.width, screen.height).data;
    let differing = 0;
    for (let i = 0; i < actual.length; i += 4) {
      if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] || actual[i + 2] !== expected[i + 2]) ++differing;
    }
    return differing;
  }, path);
}

const shown = () => page.evaluate(() => ({
  hash: (() => { try { return decodeURIComponent(location.hash); } catch { return location.hash; } })(),
  live: document.getElementById("announce").textContent,
  title: document.title,
  label: document.getElementById("screen").getAttribute("aria-label"),
  notice: document.getElementById("notice").textContent,
  noticeVisible: document.getElementById("notice").getBoundingClientRect().height > 0,
}));

test("the listing names the whole catalogue", () => {
  assert.ok(flags.length > 1);
  for (const flag of flags) assert.ok(flag.title, `${flag.key} has a title`);
});

test("Right pages through every flag, each canvas equal to the native export of the slideshow", async () => {
  const pictures = exportSequence("all", flags.map(f => f.key));
  await openPage(page, server.url);
  assert.ok(await pixelsDifferingFrom(pictures[1]) > 0, "the comparison tells two flags apart");
  for (let i = 0; i < flags.length; ++i) {
    assert.equal(await pixelsDifferingFrom(pictures[i]), 0, `${flags[i].key}: canvas differs from ${pictures[i]}`);
    const now = await shown();
    assert.ok(now.live.startsWith(flags[i].title), `live region holds "${flags[i].title}", not "${now.live}"`);
    assert.ok(now.title.startsWith(flags[i].title), `page title holds ${flags[i].title}`);
    assert.equal(now.label, flags[i].title, "the canvas is named by the flag's title");
    if (i > 0) assert.equal(now.hash, `#${flags[i].key}`, "the fragment follows the show");
    await page.keyboard.press("ArrowRight");
  }
  assert.equal((await shown()).hash, `#${flags.at(-1).key}`, "Right on the last flag stays there");
});

test("#KEY and its aliases, in any ASCII case, open that flag", async () => {
  const withAliases = flags.filter(f => f.aliases.length > 0);
  const cases = [
    { fragment: flags[0].key, flag: flags[0] },
    { fragment: flags.at(-1).key.toUpperCase(), flag: flags.at(-1) },
    { fragment: withAliases[0].aliases[0], flag: withAliases[0] },
    { fragment: withAliases.at(-1).aliases.at(-1).toUpperCase(), flag: withAliases.at(-1) },
    { fragment: "trans", flag: flags.find(f => f.key === "trans") },
  ];
  for (const c of cases) {
    await openPage(page, server.url, `#${encodeURIComponent(c.fragment)}`);
    const [picture] = exportSequence(`open-${c.flag.key.replaceAll("/", "_")}`, [c.flag.key]);
    assert.equal(await pixelsDifferingFrom(picture), 0, `#${c.fragment}: canvas differs from ${picture}`);
    const now = await shown();
    assert.ok(now.live.startsWith(c.flag.title), `#${c.fragment} opens ${c.flag.key}, live region: "${now.live}"`);
    assert.equal(now.notice, "", "a known flag brings no notice");
  }
});

test("Left and Right move, the fragment follows, Back and Forward retrace the flags", async () => {
  const at = flags.findIndex(f => f.key === "trans");
  await openPage(page, server.url, "#TRANS");
  const steps = [
    { press: "ArrowRight", index: at + 1 },
    { press: "ArrowRight", index: at + 2 },
    { press: "ArrowLeft", index: at + 1 },
    { back: true, index: at + 2 },
    { back: true, index: at + 1 },
    { forward: true, index: at + 2 },
  ];
  for (const step of steps) {
    if (step.press) await page.keyboard.press(step.press);
    if (step.back) await page.goBack();
    if (step.forward) await page.goForward();
    const now = await shown();
    assert.equal(now.hash, `#${flags[step.index].key}`, JSON.stringify(step));
    assert.ok(now.live.startsWith(flags[step.index].title), `${JSON.stringify(step)}: ${now.live}`);
  }
  // Back and Forward go through the same picture code: the canvas is the native export of
  // the flags in the order they were shown.
  const order = [at, at + 1, at + 2, at + 1, at + 2, at + 1, at + 2].map(i => flags[i].key);
  const pictures = exportSequence("retraced", order);
  assert.equal(await pixelsDifferingFrom(pictures.at(-1)), 0, "canvas after retracing");

  await openPage(page, server.url, `#${flags[0].key}`);
  await page.keyboard.press("ArrowLeft");
  assert.ok((await shown()).live.startsWith(flags[0].title), "Left on the first flag stays there");
});

test("a fragment that names no flag opens the first flag and says so", async () => {
  for (const fragment of ["no-such-flag", "%E2%9C%93", "trans%"]) {
    await openPage(page, server.url, `#${fragment}`);
    const now = await shown();
    assert.ok(now.live.startsWith(flags[0].title), `#${fragment} shows the first flag`);
    assert.ok(now.noticeVisible, `#${fragment}: the notice is visible`);
    assert.match(now.notice, /No flag is called/);
    const [picture] = exportSequence("first", [flags[0].key]);
    assert.equal(await pixelsDifferingFrom(picture), 0);
    await page.keyboard.press("ArrowRight");
    assert.equal((await shown()).notice, "", "moving on clears the notice");
  }
  // A fragment typed into the address of the open page: the notice goes, the flag comes.
  await openPage(page, server.url, "#no-such-flag");
  const trans = flags.find(f => f.key === "trans");
  await page.evaluate(() => { location.hash = "#Trans"; });
  await page.waitForFunction(title => document.getElementById("announce").textContent.startsWith(title), {}, trans.title);
  assert.equal((await shown()).notice, "");
});

test("a tap on the right half moves on, on the left half back; Escape ends the show", async () => {
  await openPage(page, server.url, `#${flags[5].key}`);
  const { width, height } = page.viewport();
  await page.mouse.click(width * 0.75, height / 2);
  assert.equal((await shown()).hash, `#${flags[6].key}`);
  await page.mouse.click(width * 0.25, height / 2);
  assert.equal((await shown()).hash, `#${flags[5].key}`);
  await page.keyboard.press("Escape");
  assert.match((await shown()).notice, /ended/);
  await page.keyboard.press("Space");
  const now = await shown();
  assert.equal(now.hash, `#${flags[0].key}`, "a key after the end starts again");
  assert.equal(now.notice, "");
});

test("?every= moves on by itself, looping, until a key; a value that is no number says so", async () => {
  // The page's timers are held here and run one at a time, so that no step depends on time.
  const held = await browser.newPage();
  await held.evaluateOnNewDocument(() => {
    const timers = new Map();
    let next = 1;
    window.setTimeout = (run, ms) => { timers.set(next, { run, ms }); return next++; };
    window.clearTimeout = id => timers.delete(id);
    window.heldTimers = timers;
    window.runHeldTimer = () => {
      const [id, timer] = timers.entries().next().value;
      timers.delete(id);
      timer.run();
      return timer.ms;
    };
  });
  const hash = () => held.evaluate(() => location.hash);
  await openPage(held, server.url, `?every=2.5#${flags.at(-2).key}`);
  assert.equal(await held.evaluate(() => window.runHeldTimer()), 2500);
  assert.equal(await hash(), `#${flags.at(-1).key}`);
  await held.evaluate(() => window.runHeldTimer());
  assert.equal(await hash(), `#${flags[0].key}`, "after the last flag comes the first");
  await held.keyboard.press("ArrowRight");
  assert.equal(await hash(), `#${flags[1].key}`);
  assert.equal(await held.evaluate(() => window.heldTimers.size), 0, "a key stops the timer");
  await held.close();

  for (const every of ["soon", "0", "-3"]) {
    await openPage(page, server.url, `?every=${every}`);
    assert.match((await shown()).notice, /every= takes a number of seconds/, `?every=${every}`);
  }
});

test("F toggles full screen and does not move", async () => {
  await openPage(page, server.url, `#${flags[3].key}`);
  await page.keyboard.press("f");
  assert.equal((await shown()).hash, `#${flags[3].key}`);
  assert.ok(await page.evaluate(() => document.fullscreenElement !== null), "full screen after F");
});

test("other keys move on as in the native slideshow; Tab reaches the controls, which act once", async () => {
  await openPage(page, server.url, `#${flags[10].key}`);
  const steps = [["Home", 11], ["End", 12], ["a", 13], ["Enter", 14]];
  for (const [key, index] of steps) {
    await page.keyboard.press(key);
    assert.equal((await shown()).hash, `#${flags[index].key}`, key);
  }
  const controls = [["Previous flag", 13], ["Next flag", 14]];
  for (const [name, index] of controls) {
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.textContent), name);
    await page.keyboard.press("Enter");
    assert.equal((await shown()).hash, `#${flags[index].key}`, `Enter on ${name}`);
  }
});

test("opened as a file, the page says why it shows no flag", async () => {
  await page.goto("about:blank");
  await page.goto(`file://${resolve(siteDir, "index.html")}`);
  await page.waitForFunction(() => document.getElementById("notice").textContent !== "");
  assert.match((await shown()).notice, /serve this folder/);
});
