// The board: how the game state is shown on the main window.
#include <QAccessible>
#include <QAccessibleWidget>

#include "core/codepage.h"
#include "frm_main.h"

namespace quillow {

namespace {

QString displayText(const std::string& slot)
{
    return QString::fromStdString(utf8From1252(slot));
}

// A place reads as its text only while it is not hidden.
class PlaceAccessible : public QAccessibleWidget {
public:
    explicit PlaceAccessible(PlaceLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* label = static_cast<const PlaceLabel*>(widget());
        if (label->isHidden())
            return {};
        if (t == QAccessible::Name)
            return label->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* boardAccessible(const QString&, QObject* object)
{
    if (auto* place = dynamic_cast<PlaceLabel*>(object))
        return new PlaceAccessible(place);
    if (auto* figure = dynamic_cast<FigureArea*>(object))
        return new QAccessibleWidget(figure, QAccessible::Graphic);
    return nullptr;
}

// Qt tells accessibility of the change itself.
void setDescription(QWidget* widget, const QString& text)
{
    if (widget->accessibleDescription() != text)
        widget->setAccessibleDescription(text);
}

}  // namespace

void installBoardAccessibility()
{
    static const bool installed = (QAccessible::installFactory(boardAccessible), true);
    (void)installed;
}

void PlaceLabel::setVisible(bool visible)
{
    const bool wasHidden = isHidden();
    QLabel::setVisible(visible);
    if (isHidden() != wasHidden) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void frmMain::LoadlblLetter(const std::vector<int>& placesShown)
{
    const GameState& game = m_session.game();
    std::array<bool, kPlaceCount> shown{};
    for (const int place : placesShown)
        shown.at(static_cast<std::size_t>(place)) = true;
    for (std::size_t i = 0; i < WLine.size(); ++i)
        WLine[i]->setVisible(static_cast<int>(i) <= game.LastLetterIndex);
    for (std::size_t i = 0; i < lblLetter.size(); ++i) {
        const QString text = displayText(game.WordLetters[i]);
        lblLetter[i]->setText(text);
        lblAlpha[i]->setText(text);
        lblLetter[i]->hide();
        lblAlpha[i]->hide();
        if (shown[i]) {
            lblLetter[i]->show();
            WLine[i]->hide();
        }
    }
}

void frmMain::ClearlblArray()
{
    for (std::size_t i = 0; i < lblLetter.size(); ++i) {
        lblLetter[i]->setText(" ");
        lblAlpha[i]->setText(" ");
        lblLetter[i]->hide();
        lblAlpha[i]->hide();
        WLine[i]->hide();
    }
}

void frmMain::ClearFigure()
{
    for (ShapeWidget* part : m_figure)
        part->hide();
}

void frmMain::ShowWord()
{
    for (int i = 0; i <= m_session.game().LastLetterIndex && i < kPlaceCount; ++i)
        lblAlpha.at(static_cast<std::size_t>(i))->show();
}

void frmMain::EnableCmdLetters()
{
    for (QPushButton* button : cmdletter)
        button->setEnabled(true);
}

void frmMain::DisableCmdLetters()
{
    for (QPushButton* button : cmdletter)
        button->setEnabled(false);
}

void frmMain::checkCategoryMenuItem(CategoryId id)
{
    for (std::size_t i = 0; i < mnuCategory.size(); ++i)
        mnuCategory[i]->setChecked(static_cast<int>(i) + 1 == id);
}

void frmMain::checkLevelMenuItems(bool advanced)
{
    mnuBeginner->setChecked(!advanced);
    mnuAdvanced->setChecked(advanced);
}

void frmMain::tellScreenReader(const SessionUpdate& update)
{
    setDescription(figureArea, QString::fromStdString(m_session.figureDescription()));
    if (!update.changes.empty() || update.placesCleared)
        setDescription(lblLetterRow, QString::fromStdString(m_session.placesText()));
    for (const GameChange& change : update.changes) {
        if (change.wordLaid) {
            for (QPushButton* button : cmdletter)
                setDescription(button, QString());
        }
        if (change.letterPressed >= 0)
            setDescription(cmdletter.at(static_cast<std::size_t>(change.letterPressed)),
                           QString::fromStdString(update.pressDescription));
    }
}

}  // namespace quillow
