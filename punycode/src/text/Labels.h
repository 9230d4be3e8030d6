// The one label splitter of the library. Internal to the library.
#ifndef PUNYCODE_SRC_TEXT_LABELS_H
#define PUNYCODE_SRC_TEXT_LABELS_H

#include <string_view>

namespace PunyCode::Detail {

// Calls visit(label, last) for each label of name, split at U+002E alone: a name with d full
// stops has d + 1 labels, any of which may be empty, and last is true for the final one
// only. In UTF-8 the byte 0x2E occurs only as U+002E itself, so any element type serves.
template <class TChar, class TVisit>
void ForEachLabel(std::basic_string_view<TChar> name, TVisit visit) {
  for (;;) {
    const std::size_t stop = name.find(TChar{'.'});
    if (stop == name.npos) {
      visit(name, /*last=*/true);
      return;
    }
    visit(name.substr(0, stop), /*last=*/false);
    name.remove_prefix(stop + 1);
  }
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_TEXT_LABELS_H
