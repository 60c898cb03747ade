/*
 * Builds the About box from the AboutControls table and hands its behaviour to an AboutPresenter,
 * for which this dialog is the AboutView. The constructor makes each control and keeps the logo,
 * the three description labels and the version label. It then creates and loads the presenter,
 * measures the captions and lays the box out in twips. Afterwards the event filter reports pointer
 * moves and left-button releases over the logo and description labels, and mouseMoveEvent reports
 * the background. The presenter answers through SetLinkLit, OpenLink and Close.
 */
#include "ui/dialogs/about_dialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <utility>
#include <vector>

#include "forms/about_box_content.h"
#include "forms/about_controls.h"
#include "forms/twips.h"
#include "ui/caption_width.h"
#include "ui/dialog_logic.h"
#include "ui/dialogs/dialog_support.h"
#include "ui/dialogs/link_opener.h"
#include "ui/form_widgets.h"
#include "ui/platform_services.h"
#include "ui/qt_form_view.h"

// The logo lives in a static library, whose resources are registered by hand; this
// must be done outside any namespace.
static void InitDialogResources() { Q_INIT_RESOURCE(dialogs); }

namespace dunefold {

namespace {

void SetTextColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

void SetUnderline(QLabel* label, bool on) {
  QFont font = label->font();
  font.setUnderline(on);
  label->setFont(font);
  // Sized to its text, which an underline does not widen.
  label->resize(label->sizeHint());
}

}  // namespace

AboutDialog::AboutDialog(QWidget* mainWindow, LinkOpener& links, DialogOwner* owner)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      links_(links) {
  InitDialogResources();
  setObjectName(
      QString::fromUtf8(kAboutFormName.data(), static_cast<qsizetype>(kAboutFormName.size())));
  setWindowTitle(QStringLiteral("About"));
  setFont(DialogFont());
  // Lets mouseMoveEvent see moves with no button held, which is how the background turns the links
  // off.
  setMouseTracking(true);

  // Made in the table's order.
  std::vector<std::pair<std::string_view, QWidget*>> parts;  // by their place names
  for (const AboutControl& c : AboutControls()) {
    QWidget* widget = MakeFormWidget(c.kind, c.caption, this);
    NameFormWidget(widget, c.name, c.index);
    ApplyCaptionFace(widget, c.face);
    widget->resize(widget->sizeHint());
    if (!c.toolTip.empty()) widget->setToolTip(Q(c.toolTip));
    // The default button is the one Enter works.
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setDefault(c.rule.defaultButton);
    // presenter_ is only made after this loop; the handler dereferences it when the control is
    // worked, not now.
    if (c.handler != nullptr)
      OnControlWorked(widget, this, [this, handler = c.handler] { ((*presenter_).*handler)(); });
    auto* label = qobject_cast<QLabel*>(widget);
    if (c.rule.logo && label != nullptr) {
      picture_ = label;
      picture_->setPixmap(QPixmap(QStringLiteral(":/dunefold/logo.png")));
      picture_->setCursor(Qt::PointingHandCursor);
      picture_->setAutoFillBackground(false);
      picture_->installEventFilter(this);
    } else if (c.rule.part && label != nullptr) {
      // The part index picks one of the three slots of descriptions_, which IndexOf searches back.
      descriptions_[static_cast<std::size_t>(*c.rule.part)] = label;
      SetTextColour(label, Qt::black);
      label->setMouseTracking(true);
      label->installEventFilter(this);
    } else if (c.name == "lblVersion") {
      version_ = label;
    }
    parts.emplace_back(c.rule.place, widget);
  }

  presenter_ = std::make_unique<AboutPresenter>(static_cast<AboutView&>(*this), owner);
  // Loaded before measuring, so any text the presenter sets is in place when the captions are
  // sized.
  presenter_->Load();

  // Texts wider than the designed box (another font than the designed one) widen it.
  CaptionNeeds needs;
  for (const auto& [place, widget] : parts)
    if (place != "picture") needs.push_back({place, PixelsToTwips(CaptionWidth(widget))});
  const AboutLayout layout = LayOutAboutBox(needs);
  // Only the width follows the needs; the height stays kAboutInsideHeight.
  setFixedSize(TwipsToPixels(layout.insideWidth), TwipsToPixels(kAboutInsideHeight));
  // Each place goes to the widget with the same place name, in twips.
  for (const auto& [name, place] : AboutPlaces(layout))
    for (const auto& [part, widget] : parts)
      if (part == name) PlaceTwips(widget, place.left, place.top, place.width, place.height);
}

AboutDialog::~AboutDialog() = default;

// -1 for any object that is not a description label, the logo included.
int AboutDialog::IndexOf(const QObject* object) const {
  for (std::size_t i = 0; i < descriptions_.size(); ++i)
    if (descriptions_[i] == object) return static_cast<int>(i);
  return -1;
}

void AboutDialog::SetVersionText(const std::string& text) {
  version_->setText(Q(text));
  version_->resize(version_->sizeHint());
}

void AboutDialog::SetLinkLit(AboutPart part, bool lit) {
  QLabel* label = descriptions_[static_cast<std::size_t>(part)];
  SetTextColour(label, lit ? QColor(0, 0, 255) : QColor(Qt::black));
  SetUnderline(label, lit);
  if (lit)
    label->setCursor(Qt::PointingHandCursor);
  else
    label->unsetCursor();
}

void AboutDialog::OpenLink(std::string_view address) { links_.Open(this, address); }

void AboutDialog::SetAlwaysOnTop(AlwaysOnTop mode) { dunefold::SetAlwaysOnTop(this, mode); }

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
  const auto released = [event] {
    return event->type() == QEvent::MouseButtonRelease &&
           static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  };
  const int index = IndexOf(watched);
  // Before the presenter exists, and for any other watched object, the event takes its normal
  // path.
  if (!presenter_ || (watched != picture_ && index < 0))
    return QDialog::eventFilter(watched, event);
  // A move over the picture or a label is theirs alone: it must not reach the box's
  // background, which would turn the links off.
  const AboutPart part = watched == picture_ ? AboutPart::Picture : static_cast<AboutPart>(index);
  if (event->type() == QEvent::MouseMove) {
    presenter_->PointerOver(part);
    return true;
  }
  // Returning false lets the release go on to the label, unlike the move above.
  if (released()) presenter_->Clicked(part);
  return false;
}

void AboutDialog::mouseMoveEvent(QMouseEvent* event) {
  // Only the box's own background turns the links off; passing over the picture or
  // the button leaves a lit label lit.
  if (presenter_) presenter_->PointerOverBackground();
  QDialog::mouseMoveEvent(event);
}

void AboutDialog::keyPressEvent(QKeyEvent* event) {
  // Esc with no modifiers goes to the presenter instead of QDialog's own reject.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    presenter_->EscPressed();
    return;
  }
  QDialog::keyPressEvent(event);
}

void AboutDialog::showEvent(QShowEvent* event) {
  // Centred once, on the first show. frameGeometry includes the title bar, and adding the screen's
  // top-left covers a primary screen that is not at the origin.
  if (!centred_) {
    centred_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->geometry();
      move(area.topLeft() + CentredPosition(area.size(), frameGeometry().size()));
    }
  }
  QDialog::showEvent(event);
}

}  // namespace dunefold
