/*
 * Holds two kinds of short-lived particles, textured debris and coloured points, each in its own
 * list. The spawn functions fill a record, and the update functions age, move, fade and draw it,
 * then delete it once its life or alpha falls below zero.
 */
#include "world/particles.h"

#include "gfx/vexlin.h"
#include "world/world.h"

namespace {

constexpr float SparkPointSize = 2.0f;
constexpr float PlainPointSize = 1.0f;

}  // namespace

void SpawnDebris(float x, float y, float life, float size, float alpha, float alphaStep, float vx, float vy,
                 int32_t texture, float spin) {
  // The initialiser follows the field order of Debris, which differs from the parameter order; the
  // angle starts at 0.
  Debris *piece = AddRecord<Debris>(DebrisList);
  *piece = Debris{x, y, vx, vy, life, size, alpha, alphaStep, texture, spin, 0.0f};
}

void SpawnSpark(float x, float y, float life, float alpha, float fade, float vx, float vy, float red,
                float green, float blue) {
  Spark *spark = AddRecord<Spark>(SparkList);
  *spark = Spark{x, y, vx, vy, life, alpha, fade, red, green, blue};
}

void UpdateDebris() {
  const float frame = FrameFactor;
  const ShipStep step = StepFor(CurrentHeading(), ShipSpeed);
  DebrisList->Reset();
  while (Debris *piece = NextRecord<Debris>(DebrisList)) {
    piece->life = piece->life - frame;
    bool gone = piece->life < 0.0f;
    piece->angle = piece->angle + piece->spin * frame;
    piece->x = piece->x + (piece->vx + step.dx);
    piece->y = piece->y + (piece->vy - step.dy);
    // The step is added, so a negative one fades: at a frame factor of 1, 0.8 with -0.03 drops
    // below zero on the 27th update.
    piece->alpha = piece->alpha + piece->alphaStep * frame;
    if (piece->alpha < 0.0f) gone = true;
    VXDrawSprite(piece->texture, piece->x, piece->y, piece->angle, piece->size, piece->size, piece->alpha);
    // Deleted only after its last drawing; the walk then goes on with the next piece.
    if (gone) DebrisList->DeleteCurrent();
  }
}

void UpdateSparks() {
  VXAlphaMaskBlendOn();
  VXPlotSize(SparkPointSize);
  const float frame = FrameFactor;
  const ShipStep step = StepFor(CurrentHeading(), ShipSpeed);
  SparkList->Reset();
  while (Spark *spark = NextRecord<Spark>(SparkList)) {
    spark->life = spark->life - frame;
    bool gone = spark->life < 0.0f;
    spark->x = (spark->x + spark->vx) + step.dx;
    spark->y = (spark->y + spark->vy) - step.dy;
    // Here the fade is subtracted, so a positive value dims the spark.
    spark->alpha = spark->alpha - spark->fade * frame;
    if (spark->alpha < 0.0f) gone = true;
    VXDrawingRGB(spark->red, spark->green, spark->blue, spark->alpha);
    VXPlot2D(RoundToInt(spark->x), RoundToInt(spark->y));
    // Back to opaque white, so that the spark's colour does not carry over to later drawing.
    VXDrawingRGB(1.0f, 1.0f, 1.0f, 1.0f);
    if (gone) SparkList->DeleteCurrent();
  }
  VXAlphaMaskBlendOff();
  VXPlotSize(PlainPointSize);
}
