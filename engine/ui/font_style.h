#pragma once

namespace engine {

// The face a text is set in. The desktop has regular and bold; the headless measurer
// sizes both alike.
enum class FontStyle { Normal, Bold };

}  // namespace engine
