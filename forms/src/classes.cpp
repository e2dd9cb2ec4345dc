// Components and their ownership, free notification, and string lists.
#include <forms/classes.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

namespace forms {

// Provides readable class names, a tree of components in which an owner deletes what it owns, and
// a string list that reports its changes. Components can also register with each other through
// FreeNotification, so that the destructor of one tells the other to drop its pointer. In the
// string list, changes go through changed(), which calls OnChange at once or holds it back until
// the outermost EndUpdate.
std::string TObject::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        &std::free);
  std::string full = status == 0 && demangled ? demangled.get() : mangled;
  // Template arguments go first (they may hold "::" of their own), then the
  // namespaces and enclosing classes or functions.
  std::string name;
  int depth = 0;
  // For example "forms::TList<std::string>::Node" becomes "forms::TList::Node" here, and then
  // "Node" once everything up to the last "::" is cut.
  for (char c : full) {
    if (c == '<') ++depth;
    else if (c == '>' && depth > 0) --depth;
    else if (depth == 0) name += c;
  }
  if (std::size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->insert_component(this);
}

TComponent::~TComponent() {
  // Owned components go first, while m_components still exists: each one's destructor calls back
  // into remove_component on this owner.
  destroy_components();
  // Tell everyone who holds a pointer to this component, then forget them.
  std::vector<TComponent*> notify = std::move(m_notify);
  // The list was moved into a local, so a Notification that calls RemoveFreeNotification cannot
  // disturb this loop. The link back is erased before the call, so the other side no longer lists
  // this component when it is told.
  for (TComponent* c : notify) {
    std::erase(c->m_notify, this);
    c->Notification(this, TOperation::opRemove);
  }
  if (m_owner) m_owner->remove_component(this);
}

void TComponent::destroy_components() {
  // The newest component goes first. The loop looks at the back again each time because every
  // delete shortens the list, and may remove further components from it.
  while (!m_components.empty()) {
    TComponent* c = m_components.back();
    delete c;  // its destructor takes it out of m_components
  }
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) throw EListError(list_index_text(index));
  return m_components[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  for (TComponent* c : m_components)
    if (c->m_name == name) return c;
  return nullptr;
}

void TComponent::FreeNotification(TComponent* other) {
  // Null and the component itself are ignored, and the searches below keep a repeated call from
  // registering twice, so one removal is enough to undo it.
  if (other == nullptr || other == this) return;
  if (std::find(m_notify.begin(), m_notify.end(), other) == m_notify.end()) m_notify.push_back(other);
  // Both directions, so whichever goes first the other forgets it.
  if (std::find(other->m_notify.begin(), other->m_notify.end(), this) == other->m_notify.end())
    other->m_notify.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
  std::erase(m_notify, other);
  if (other) std::erase(other->m_notify, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  (void)component, (void)operation;
}

void TComponent::insert_component(TComponent* c) {
  c->m_owner = this;
  m_components.push_back(c);
}

// Only unlinks the component and does not delete it. Both sides are updated, so its destructor
// will not call this owner again.
void TComponent::remove_component(TComponent* c) {
  std::erase(m_components, c);
  c->m_owner = nullptr;
}

// -- TStringList --------------------------------------------------------------------
TStringList& TStringList::operator=(const TStringList& other) {
  if (this != &other) {
    m_items = other.m_items;
    changed();
  }
  return *this;
}

void TStringList::check(int index) const {
  if (index < 0 || index >= Count()) throw EStringListError(list_index_text(index));
}

void TStringList::changed() {
  // Inside an update only the fact of a change is kept, not how many there were.
  if (m_update > 0) {
    m_pending = true;
    return;
  }
  if (OnChange) OnChange(this);
}

void TStringList::EndUpdate() {
  // Only the outermost call reports. With m_update at 2, three changes followed by two EndUpdate
  // calls give one OnChange. A surplus call finds m_update at 0 and does nothing.
  if (m_update > 0 && --m_update == 0 && m_pending) {
    m_pending = false;
    changed();
  }
}

const std::string& TStringList::Strings(int index) const {
  check(index);
  return m_items[static_cast<std::size_t>(index)].text;
}

void TStringList::SetString(int index, std::string text) {
  check(index);
  m_items[static_cast<std::size_t>(index)].text = std::move(text);
  changed();
}

std::intptr_t TStringList::Objects(int index) const {
  check(index);
  return m_items[static_cast<std::size_t>(index)].object;
}

void TStringList::SetObject(int index, std::intptr_t object) {
  check(index);
  m_items[static_cast<std::size_t>(index)].object = object;
  changed();
}

int TStringList::AddObject(std::string text, std::intptr_t object) {
  m_items.push_back(Item{std::move(text), object});
  changed();
  return Count() - 1;
}

void TStringList::Insert(int index, std::string text) {
  // An index equal to Count() is allowed here, unlike in check(), and appends the item.
  if (index < 0 || index > Count()) throw EStringListError(list_index_text(index));
  m_items.insert(m_items.begin() + index, Item{std::move(text), 0});
  changed();
}

void TStringList::Delete(int index) {
  check(index);
  m_items.erase(m_items.begin() + index);
  changed();
}

void TStringList::Clear() {
  // Clearing an empty list is not a change, so OnChange stays quiet.
  if (m_items.empty()) return;
  m_items.clear();
  changed();
}

// Compares exactly, including case, and returns the first match, or -1 when there is none.
int TStringList::IndexOf(std::string_view text) const {
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].text == text) return static_cast<int>(i);
  return -1;
}

std::string TStringList::Text() const {
  std::string out;
  for (const Item& i : m_items) {
    out += i.text;
    // Every item gets a line end, the last one too: "a" and "b" give "a\r\nb\r\n". SetText reads
    // that back as two items, as a final line end adds no empty item.
    out += "\r\n";
  }
  return out;
}

void TStringList::SetText(std::string_view text) {
  m_items.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      m_items.push_back(Item{std::string(text.substr(start)), 0});
      break;
    }
    m_items.push_back(Item{std::string(text.substr(start, end - start)), 0});
    // "\r\n" counts as one line end, and a lone '\r' or '\n' as one each. "a\r\n\nb" therefore
    // gives "a", an empty item and "b".
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  changed();
}

}  // namespace forms
