/*
 * Test doubles for the form-state code: FakeForm stands in for a FormView and owns FakeControls
 * that tests build with Add and With, then hand to the save and load calls through Controls. Tests
 * read and change the public fields afterwards to set up cases and check results.
 */
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/form_view.h"

namespace dunefold::testing {

// A control whose properties live in a map. A property the map lacks cannot be read
// or set; names in `refused` can be read but refuse a new value; reading or setting a
// name in `broken` throws, as a view over a widget that is gone may.
class FakeControl : public ControlView {
 public:
  FakeControl(std::string name, std::string type, std::optional<int> index = std::nullopt)
      : name_(std::move(name)), type_(std::move(type)), index_(index) {}

  std::string Name() const override { return name_; }
  std::optional<int> Index() const override { return index_; }
  std::string TypeName() const override { return type_; }
  // Checks `broken` before the lookup, so a broken name throws even when the map lacks it; a
  // missing name gives nullopt rather than a default value.
  std::optional<PropertyValue> Property(std::string_view name) const override {
    ThrowWhenBroken(name);
    const auto it = properties.find(std::string(name));
    if (it == properties.end()) return std::nullopt;
    return it->second;
  }
  // Never adds a property: a name the map lacks returns false and leaves the map unchanged, so a
  // control built without a property still lacks it after a load.
  bool SetProperty(std::string_view name, const PropertyValue& value) override {
    ThrowWhenBroken(name);
    const auto it = properties.find(std::string(name));
    if (it == properties.end() || refused.count(std::string(name)) != 0) return false;
    it->second = value;
    return true;
  }

  // Inserts or overwrites and returns the same control, so calls chain after Add.
  FakeControl& With(const std::string& name, PropertyValue value) {
    properties[name] = std::move(value);
    return *this;
  }

  std::map<std::string, PropertyValue> properties;
  std::set<std::string> refused;
  std::set<std::string> broken;

 private:
  // The message is the property name followed by " is broken", which the diagnostics tests expect
  // word for word.
  void ThrowWhenBroken(std::string_view name) const {
    if (broken.count(std::string(name)) != 0)
      throw std::runtime_error(std::string(name) + " is broken");
  }

  std::string name_;
  std::string type_;
  std::optional<int> index_;
};

class FakeForm : public FormView {
 public:
  explicit FakeForm(std::string name) : name_(std::move(name)) {}

  std::string Name() const override { return name_; }
  // The enum's value is the index into the four-slot array, so it has to lie from 0 to 3.
  double Placement(PlacementPart part) const override {
    return placement[static_cast<std::size_t>(part)];
  }
  bool SetPlacement(PlacementPart part, double twips) override {
    placement[static_cast<std::size_t>(part)] = twips;
    return true;
  }
  std::string Tag() const override { return tag; }
  bool SetTag(const std::string& text) override {
    tag = text;
    return true;
  }
  WindowState State() const override { return state; }
  bool SetState(WindowState s) override {
    state = s;
    return true;
  }
  // Hands out non-owning pointers in insertion order; the form keeps ownership.
  std::vector<ControlView*> Controls() override {
    std::vector<ControlView*> views;
    for (auto& c : controls_) views.push_back(c.get());
    return views;
  }

  // Each control sits behind its own unique_ptr, so the reference returned here stays valid after
  // later Adds grow the vector.
  FakeControl& Add(std::string name, std::string type, std::optional<int> index = std::nullopt) {
    controls_.push_back(std::make_unique<FakeControl>(std::move(name), std::move(type), index));
    return *controls_.back();
  }
  // at() throws std::out_of_range for an index past the last control.
  FakeControl& Control(std::size_t i) { return *controls_.at(i); }

  // Left, Top, Height, Width.
  std::array<double, 4> placement{0, 0, 0, 0};
  std::string tag;
  WindowState state = WindowState::Normal;

 private:
  std::string name_;
  std::vector<std::unique_ptr<FakeControl>> controls_;
};

}  // namespace dunefold::testing
