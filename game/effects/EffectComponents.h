#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarsel {

// The decorations' scene components: "FxFlare" (`intervalMin`,
// `intervalMax` in seconds), "Tesseract" (its drift speeds, intervals, delay
// and `teseractFragmentCount`) and "PEDestoryTimed".
void registerEffectComponents(engine::ComponentRegistry& registry);

}  // namespace tarsel
