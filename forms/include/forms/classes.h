// The form library's object model: TObject, components with an owner that
// destroys them, free notification, string lists, and the event types.
//
// Ownership: a component is destroyed by its owner (newest first); deleting
// a component yourself is allowed and takes it out of its owner's list.
// Components that keep a pointer to another component (a control's popup
// menu) ask for FreeNotification and forget the pointer in Notification.
#pragma once

#include <forms/sysutils.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace forms {

class TObject {
public:
  virtual ~TObject() = default;
  // The name of the object's class without its namespaces ("TForm7" for a
  // marvex::TForm7). A form's window class bears this name.
  virtual std::string ClassName() const;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Binds a member function as an event handler: OnClick = Method(this, &TForm1::Button1Click).
template <class C, class R, class... A>
std::function<R(A...)> Method(C* object, R (C::*fn)(A...)) {
  return [object, fn](A... args) -> R { return (object->*fn)(std::forward<A>(args)...); };
}

enum class TOperation { opInsert, opRemove };

class TComponent : public TObject {
public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return m_owner; }
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  int ComponentCount() const { return static_cast<int>(m_components.size()); }
  TComponent* Components(int index) const;
  // The owned component of that name, or null.
  TComponent* FindComponent(std::string_view name) const;

  // Links the two components: whichever is destroyed first tells the other
  // through Notification. A link serves every pointer between the two.
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);

  // Runs once the owner (a form) has been built, before its OnCreate.
  virtual void Loaded() {}

  std::intptr_t Tag = 0;

protected:
  virtual void Notification(TComponent* component, TOperation operation);
  // Destroys every owned component, newest first. Destructors of classes
  // whose owned components reach back into them call it first.
  void destroy_components();

private:
  friend class TApplication;
  void insert_component(TComponent* c);
  void remove_component(TComponent* c);

  TComponent* m_owner = nullptr;
  std::string m_name;
  std::vector<TComponent*> m_components;
  std::vector<TComponent*> m_notify;  // told when this one goes
};

// A list of strings, each with an associated value (the item's "object":
// a number the program chooses, such as a logo index). Changes raise
// OnChange. An index outside the list raises EStringListError.
class TStringList : public TObject {
public:
  TStringList() = default;
  TStringList(const TStringList& other) : m_items(other.m_items) {}
  TStringList& operator=(const TStringList& other);

  int Count() const { return static_cast<int>(m_items.size()); }
  const std::string& Strings(int index) const;
  const std::string& operator[](int index) const { return Strings(index); }
  void SetString(int index, std::string text);
  std::intptr_t Objects(int index) const;
  void SetObject(int index, std::intptr_t object);

  int Add(std::string text) { return AddObject(std::move(text), 0); }
  int AddObject(std::string text, std::intptr_t object);
  void Insert(int index, std::string text);
  void Delete(int index);
  void Clear();
  int IndexOf(std::string_view text) const;  // exact comparison; -1 when none
  void Assign(const TStringList& other) { *this = other; }

  // All lines, each followed by "\r\n"; setting splits at "\r\n", "\n" or "\r".
  std::string Text() const;
  void SetText(std::string_view text);

  void BeginUpdate() { ++m_update; }
  void EndUpdate();

  TNotifyEvent OnChange;

private:
  struct Item {
    std::string text;
    std::intptr_t object = 0;
  };
  void check(int index) const;
  void changed();

  std::vector<Item> m_items;
  int m_update = 0;
  bool m_pending = false;
};

using TStrings = TStringList;

}  // namespace forms
