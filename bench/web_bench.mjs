// The browser version's figures, in one run, each beside a baseline measured in the same run:
//   transfer size   the site's files gzipped (-9), against the target of 100 KB
//   first frame     navigation start to the first picture on the canvas, against a page of
//                   the same size that puts one picture on a canvas from an inline script
//   key to frame    a key's event to the animation frame that shows its flag, against the
//                   interval between two animation frames
//   idle CPU        CPU time of every chromium process, and of the page's main thread, over
//                   5 s with the page open and untouched, against the same with about:blank
//
//   node bench/web_bench.mjs build-web/site      (after tools/web and `npm ci --prefix tests/web`)
import { readdirSync, readFileSync, mkdtempSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { launchChromium, openPage, serveFolders } from "../tests/web/browser.mjs";

const kLoads = 15;
const kKeyPresses = 30;
const kIdleSeconds = 5;
// Before the idle measurement: the load's own work ends (the optimising compile of the
// WebAssembly, the collection of its garbage) within this.
const kSettleMilliseconds = 3000;
const kTransferTargetBytes = 100 * 1024;
const kClockTicksPerSecond = 100;  // USER_HZ, the unit of /proc/PID/stat's CPU times

const siteDir = process.argv[2];
if (!siteDir) {
  console.error("usage: node bench/web_bench.mjs SITE_DIR");
  process.exit(2);
}

// A page that shows one 640 x 480 picture on a canvas, with the same mark as the site.
const kBaselinePage = `<!doctype html><html><body style="margin:0;background:#000">
<canvas id="screen" width="640" height="480"></canvas><script>
const context = document.getElementById("screen").getContext("2d", { alpha: false });
const image = context.createImageData(640, 480);
image.data.fill(255);
context.putImageData(image, 0, 0);
performance.mark("hoistmar-first-frame");
</script></body></html>`;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
const ms = value => `${value.toFixed(1)} ms`;

function transferSize() {
  const files = readdirSync(siteDir).map(name => ({
    name, gzipped: gzipSync(readFileSync(join(siteDir, name)), { level: 9 }).length,
  }));
  return { files, total: files.reduce((sum, f) => sum + f.gzipped, 0) };
}

async function firstFrame(page, site) {
  const times = [];
  for (let i = 0; i < kLoads; ++i) {
    await openPage(page, site);
    times.push(await page.evaluate(() => performance.getEntriesByName("hoistmar-first-frame")[0].startTime));
  }
  return median(times);
}

// Listeners added after the page's own: the one on keydown runs when the flag is drawn.
async function keyToFrame(page, site) {
  await openPage(page, site);
  await page.evaluate(() => {
    window.benchKeys = [];
    document.addEventListener("keydown", event => {
      const drawn = performance.now();
      const hash = location.hash;
      requestAnimationFrame(frame => window.benchKeys.push({ pressed: event.timeStamp, drawn, frame, hash }));
    });
  });
  const expected = [];
  for (let i = 0; i < kKeyPresses; ++i) {
    await page.keyboard.press("ArrowRight");
    expected.push(await page.evaluate(() => location.hash));
    await page.evaluate(() => new Promise(requestAnimationFrame));
  }
  const keys = await page.evaluate(() => window.benchKeys);
  keys.forEach((k, i) => {
    if (k.hash !== expected[i]) throw new Error(`key ${i}: the flag was not drawn when its handler ended`);
  });
  const frameInterval = await page.evaluate(() => new Promise(resolve => {
    const stamps = [];
    const tick = t => (stamps.push(t) < 31 ? requestAnimationFrame(tick) : resolve(stamps));
    requestAnimationFrame(tick);
  }).then(stamps => (stamps.at(-1) - stamps[0]) / (stamps.length - 1)));
  return {
    draw: median(keys.map(k => k.drawn - k.pressed)),
    toFrame: median(keys.map(k => k.frame - k.pressed)),
    worst: Math.max(...keys.map(k => k.frame - k.pressed)),
    frameInterval,
  };
}

// The CPU time, in seconds, of the browser process and all its descendants.
function browserCpuSeconds(rootPid) {
  const stats = readdirSync("/proc").filter(name => /^\d+$/.test(name)).flatMap(pid => {
    try {
      const text = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = text.slice(text.lastIndexOf(")") + 2).split(" ");
      return [{ pid: Number(pid), ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) }];
    } catch {
      return [];  // a process that ended meanwhile
    }
  });
  const family = new Set([rootPid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const s of stats) {
      if (!family.has(s.pid) && family.has(s.ppid)) { family.add(s.pid); grown = true; }
    }
  }
  return stats.filter(s => family.has(s.pid)).reduce((sum, s) => sum + s.ticks, 0) / kClockTicksPerSecond;
}

async function idleCpu(browser, page, open) {
  await open();
  await new Promise(resolve => setTimeout(resolve, kSettleMilliseconds));
  const before = { process: browserCpuSeconds(browser.process().pid), task: (await page.metrics()).TaskDuration };
  await new Promise(resolve => setTimeout(resolve, kIdleSeconds * 1000));
  const after = { process: browserCpuSeconds(browser.process().pid), task: (await page.metrics()).TaskDuration };
  return { process: after.process - before.process, mainThread: after.task - before.task };
}

const baselineDir = mkdtempSync(join(tmpdir(), "hoistmar-bench-baseline-"));
writeFileSync(join(baselineDir, "index.html"), kBaselinePage);
const site = await serveFolders([siteDir]);
const baseline = await serveFolders([baselineDir]);
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  const size = transferSize();
  const frame = { site: await firstFrame(page, site.url), baseline: await firstFrame(page, baseline.url) };
  const keys = await keyToFrame(page, site.url);
  const idle = {
    site: await idleCpu(browser, page, () => openPage(page, site.url)),
    blank: await idleCpu(browser, page, () => page.goto("about:blank")),
  };

  console.log("Transfer size (gzip -9):");
  for (const f of size.files) console.log(`  ${f.name.padEnd(16)} ${f.gzipped} bytes`);
  console.log(`  total            ${size.total} bytes = ${(size.total / 1024).toFixed(1)} KB` +
              ` (${(size.total / kTransferTargetBytes).toFixed(2)} of the 100 KB target)`);
  console.log(`First frame (median of ${kLoads} loads): ${ms(frame.site)};` +
              ` a page with one inline picture: ${ms(frame.baseline)} (ratio ${(frame.site / frame.baseline).toFixed(2)})`);
  console.log(`Key to frame (median of ${kKeyPresses} keys): drawn ${ms(keys.draw)} after the key,` +
              ` on screen in the frame ${ms(keys.toFrame)} after it (worst ${ms(keys.worst)});` +
              ` one animation frame: ${ms(keys.frameInterval)} (ratio ${(keys.toFrame / keys.frameInterval).toFixed(2)})`);
  console.log(`Idle CPU over ${kIdleSeconds} s: all chromium processes ${ms(idle.site.process * 1000)},` +
              ` page main thread ${ms(idle.site.mainThread * 1000)};` +
              ` about:blank: ${ms(idle.blank.process * 1000)} and ${ms(idle.blank.mainThread * 1000)}`);
} finally {
  await browser.close();
  site.close();
  baseline.close();
  rmSync(baselineDir, { recursive: true, force: true });
}
