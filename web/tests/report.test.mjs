// potcore's report printed from the page: the design's printout laid out by
// the printout library in the page, printed to PDF by Chromium and read back
// with pdftotext, has the text that coilprint --text gives for the same
// design at a terminal (the clock aside, runs of blanks made one); its .txt
// download is that text exactly; the results screen comes back.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { start, openProgram, typeKeys, need, settled } from "./harness.mjs";

const run = promisify(execFile);
const kDesign = ["1", "1", "Enter", "1", "Enter", "1", "1", "a"];

let ctx;
let dir;
before(async () => {
  ctx = await start();
  dir = await mkdtemp(join(tmpdir(), "coil-report-"));
});
after(async () => {
  await ctx.stop();
  await rm(dir, { recursive: true, force: true });
});

// The native report: potcore without a terminal prints the same design to a
// file, which coilprint --text reads.
async function nativeText() {
  const prn = join(dir, "report.prn");
  await new Promise((done, fail) => {
    const p = spawn(need("COIL_POTCORE_BIN"), [], {
      env: { ...process.env, LANG: "C.UTF-8", POTCORE_PRINTER: prn },
      stdio: ["pipe", "ignore", "inherit"],
    });
    p.on("error", fail);
    p.on("exit", done);
    p.stdin.end("11\r1\r11a3\r");
  });
  const { stdout } = await run(need("COIL_COILPRINT_BIN"), ["--text", prn]);
  return stdout;
}

const kClock = /\d\d-\d\d-\d{4}|\d\d:\d\d:\d\d/g;
const withoutClock = (text) => text.replace(kClock, "<clock>");
const squeezed = (text) => withoutClock(text).split(/[\n\f]/).map((l) => l.replace(/\s+/g, " ").trim())
  .filter((l) => l !== "").join("\n");

test("potcore: the report printed from the page", async () => {
  const expected = await nativeText();
  assert.match(expected, /Pocet zavitu/);
  const { page, errors } = await openProgram(ctx, "potcore");
  await typeKeys(page, [...kDesign, "3"]);
  assert.match((await page.evaluate(() => window.coilPage.screen().rows)).join("\n"),
    /Zapnete tiskarnu !/);
  await typeKeys(page, ["Enter"]);
  await page.waitForFunction(() => window.coilPage.reportText !== null);
  assert.equal(withoutClock(await page.evaluate(() => window.coilPage.reportText)),
    withoutClock(expected));
  assert.equal(await page.locator("#report").isVisible(), true);

  const pdf = join(process.env.COIL_KEEP_PDF || dir, "page.pdf");
  await writeFile(pdf, await page.pdf({ preferCSSPageSize: true }));
  const { stdout: printed } = await run("pdftotext", ["-layout", pdf, "-"]);
  assert.equal(squeezed(printed), squeezed(expected));
  const { stdout: info } = await run("pdfinfo", [pdf]);
  assert.match(info, /Pages:\s+1\n/);
  // The sheet's size, as near as the browser's pixel grid comes (1/96 inch).
  const [, w, h] = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info);
  assert.ok(Math.abs(w - 595.28) < 0.75 && Math.abs(h - 841.89) < 0.75, info);

  // Back to the program: the results and the menu again; its end key ends it.
  await page.click("#report-close");
  const rows = (await page.evaluate(() => window.coilPage.screen().rows)).join("\n");
  assert.match(rows, /Odpor vinuti/);
  assert.match(rows, /Konec = 4/);
  await typeKeys(page, ["4"]);
  await settled(page);
  assert.equal(await page.evaluate(() => window.coilPage.exitCode), 0);
  assert.deepEqual(errors, []);
  await page.close();
});
