// Blinking cells blink: two screenshots of the screen half a second apart
// (one in each half of the blink) differ in exactly the cells that blink
// and show something, and nowhere else.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { start, openProgram, typeKeys } from "./harness.mjs";

let ctx;
before(async () => { ctx = await start(); });
after(async () => { await ctx.stop(); });

// A screenshot taken within one half of the blink (taken again should the
// half end while it is taken, as on a busy machine).
async function shotIn(page, on) {
  for (let tries = 0; tries < 10; tries++) {
    await page.waitForFunction((want) => window.coilPage.blinkOn === want, on);
    // The layer follows the phase in the same task; a frame later it is drawn.
    const flips = await page.evaluate(() => new Promise((r) =>
      requestAnimationFrame(() => r(window.coilPage.blinkFlips))));
    const shot = await page.locator("#screen").screenshot();
    if (await page.evaluate(() => window.coilPage.blinkFlips) === flips) {
      return shot.toString("base64");
    }
  }
  throw new Error("no screenshot within one half of the blink");
}

// The cells (row, column) in which two pictures of the 80 x 25 screen differ.
function changedCells(page, a, b) {
  return page.evaluate(async ([pa, pb]) => {
    const pixels = async (b64) => {
      const img = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height);
    };
    const [x, y] = [await pixels(pa), await pixels(pb)];
    const cw = x.width / 80;
    const ch = x.height / 25;
    const cells = new Set();
    for (let py = 0; py < x.height; py++) {
      for (let px = 0; px < x.width; px++) {
        const i = (py * x.width + px) * 4;
        if (x.data[i] !== y.data[i] || x.data[i + 1] !== y.data[i + 1] ||
            x.data[i + 2] !== y.data[i + 2]) {
          cells.add(`${Math.floor(py / ch)},${Math.floor(px / cw)}`);
        }
      }
    }
    return [...cells].sort();
  }, [a, b]);
}

test("potcore: the catalogue's arrow blinks, nothing else changes", async () => {
  const { page } = await openProgram(ctx, "potcore");
  await typeKeys(page, ["1", "7", "Enter"]);
  const blinking = await page.evaluate(() => window.coilPage.screen().blinking);
  assert.ok(blinking.length >= 3, "the arrow's cells blink");
  const on = await shotIn(page, true);
  const t0 = Date.now();
  const off = await shotIn(page, false);
  const apart = Date.now() - t0;
  assert.ok(apart > 0, `${apart} ms apart`);
  const expected = blinking.map(([r, c]) => `${r},${c}`).sort();
  assert.deepEqual(await changedCells(page, on, off), expected);
  await page.close();
});
