#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <optional>
#include <string_view>

#include "forms/form_controls.h"

namespace dunefold {

// A widget for a kind of control with its caption ("&" marks the Alt key): a button, a
// check box, a check box drawn as a toggle button, an option button, a label, a frame
// or a text box. None for the kinds each window makes its own way (combo boxes, lists).
QWidget* MakeFormWidget(ControlKind kind, std::string_view caption, QWidget* parent);

// Names a widget as the form state store keys it: its name, and an array element's
// index as the widget's control index.
void NameFormWidget(QWidget* widget, std::string_view name, std::optional<int> index);

// The caption face on a widget: the window's own, bold, or one of the designed faces
// (or its nearest look-alike) at its designed size.
void ApplyCaptionFace(QWidget* widget, CaptionFace face);

// Calls `run` when the user works a control: a button's click, a check box's or a
// toggle button's change of state (a restore's too), an option button becoming chosen.
template <typename Run>
void OnControlWorked(QWidget* widget, QObject* context, Run run) {
  auto* button = qobject_cast<QAbstractButton*>(widget);
  if (button == nullptr) return;
  if (!button->isCheckable()) {
    QObject::connect(button, &QAbstractButton::clicked, context, [run] { run(); });
    return;
  }
  const bool option = button->autoExclusive();
  QObject::connect(button, &QAbstractButton::toggled, context, [run, option](bool checked) {
    if (checked || !option) run();
  });
}

}  // namespace dunefold
