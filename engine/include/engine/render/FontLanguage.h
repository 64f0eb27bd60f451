// The language labels are drawn for: the family table may name a font per language for a family
// ("arial@zh-Hans = ..."), for scripts the shared font lacks.
#pragma once

#include <string>

namespace engine {

// Labels made from now on resolve their family for `tag` first ("" for none). Engine thread only.
void setFontLanguage(const std::string& tag);
const std::string& fontLanguage();

}  // namespace engine
