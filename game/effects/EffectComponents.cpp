#include "game/effects/EffectComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/MemberReader.h"
#include "engine/scene/Node.h"
#include "game/effects/FxFlare.h"
#include "game/effects/PEDestoryTimed.h"
#include "game/effects/Tesseract.h"

namespace tarsel {
namespace {

bool readFxFlare(engine::Node& node, const nlohmann::json& m, std::string& error) {
  FxFlare defaults;
  float min = defaults.intervalMin, max = defaults.intervalMax;
  engine::MemberReader r = engine::MemberReader::component(m);
  r.read("intervalMin", min).read("intervalMax", max);
  if (r.ok() && !(min >= 0)) r.fail("intervalMin", "seconds, 0 or more");
  if (r.ok() && !(max >= min)) r.fail("intervalMax", "seconds, at least intervalMin");
  if (!r.finish(error)) return false;
  auto* flare = node.addComponent<FxFlare>();
  flare->intervalMin = min;
  flare->intervalMax = max;
  return true;
}

bool readTesseract(engine::Node& node, const nlohmann::json& m, std::string& error) {
  Tesseract d;
  engine::MemberReader r = engine::MemberReader::component(m);
  r.read("dimensionalDriftSpeedMax", d.dimensionalDriftSpeedMax)
      .read("dimensionalDriftSpeedMin", d.dimensionalDriftSpeedMin)
      .read("fragmentRandomActionIntervalMax", d.fragmentRandomActionIntervalMax)
      .read("fragmentRandomActionIntervalMin", d.fragmentRandomActionIntervalMin)
      .read("timeDelayBetweenFragments", d.timeDelayBetweenFragments)
      .read("teseractFragmentCount", d.teseractFragmentCount, 1, 200);
  if (r.ok() && !(d.dimensionalDriftSpeedMax >= d.dimensionalDriftSpeedMin))
    r.fail("dimensionalDriftSpeedMax", "at least dimensionalDriftSpeedMin");
  if (r.ok() && !(d.fragmentRandomActionIntervalMin > 0 &&
                  d.fragmentRandomActionIntervalMax >= d.fragmentRandomActionIntervalMin))
    r.fail("fragmentRandomActionIntervalMax", "seconds, at least the minimum (above 0)");
  if (r.ok() && !(d.timeDelayBetweenFragments > 0))
    r.fail("timeDelayBetweenFragments", "seconds above 0");
  if (!r.finish(error)) return false;
  auto* t = node.addComponent<Tesseract>();
  t->dimensionalDriftSpeedMax = d.dimensionalDriftSpeedMax;
  t->dimensionalDriftSpeedMin = d.dimensionalDriftSpeedMin;
  t->fragmentRandomActionIntervalMax = d.fragmentRandomActionIntervalMax;
  t->fragmentRandomActionIntervalMin = d.fragmentRandomActionIntervalMin;
  t->timeDelayBetweenFragments = d.timeDelayBetweenFragments;
  t->teseractFragmentCount = d.teseractFragmentCount;
  return true;
}

}  // namespace

void registerEffectComponents(engine::ComponentRegistry& registry) {
  registry.add("FxFlare", readFxFlare);
  registry.add("Tesseract", readTesseract);
  registry.add("PEDestoryTimed",
               [](engine::Node& node, const nlohmann::json& m, std::string& error) {
                 engine::MemberReader r = engine::MemberReader::component(m);
                 if (!r.finish(error)) return false;
                 node.addComponent<PEDestoryTimed>();
                 return true;
               });
}

}  // namespace tarsel
