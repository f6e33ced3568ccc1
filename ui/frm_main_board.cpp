// The board: how the game state is shown on the main window.
#include <QAccessible>
#include <QAccessibleWidget>

#include "core/codepage.h"
#include "frm_main.h"
#include "settings/number_text.h"

namespace quillow {

namespace {

QString displayText(const std::string& slot)
{
    return QString::fromStdString(utf8From1252(slot));
}

// A count written with its sign position: " 7", "-1".
QString countText(std::int16_t count)
{
    return QString::fromStdString(numberText(count));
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
    const GameState& game = m_game.state();
    std::array<bool, 15> shown{};
    for (const int place : placesShown)
        shown[static_cast<std::size_t>(place)] = true;
    for (int i = 0; i < 15; ++i)
        WLine[static_cast<std::size_t>(i)]->setVisible(i <= game.LastLetterIndex);
    for (std::size_t i = 0; i < 15; ++i) {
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
    updatePlacesDescription();
}

void frmMain::ClearlblArray()
{
    for (std::size_t i = 0; i < 15; ++i) {
        lblLetter[i]->setText(" ");
        lblAlpha[i]->setText(" ");
        lblLetter[i]->hide();
        lblAlpha[i]->hide();
        WLine[i]->hide();
    }
    updatePlacesDescription();
}

void frmMain::ClearFigure()
{
    for (ShapeWidget* part : m_figure)
        part->hide();
}

void frmMain::ShowWord()
{
    for (int i = 0; i <= m_game.state().LastLetterIndex; ++i)
        lblAlpha[static_cast<std::size_t>(i)]->show();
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

void frmMain::ClearAllItems()
{
    m_game.markNoGame();
    lblWordIs->hide();
    ClearlblArray();
    ClearFigure();
    lblStatus->setText(QString());
    lblWordIs->hide();
    DisableCmdLetters();
    m_statusBar->setPanelText(2, "File not found!");
    updateFigureDescription();
}

void frmMain::DisplayCategoryFile()
{
    const CategoryRow* row = findCategoryRow(CurrentCategory);
    if (!row) {
        reportValueNotFound(m_services.notices);
        return;
    }
    m_statusBar->setPanelText(2, QString::fromLatin1(row->statusText));
}

void frmMain::UpDateStatusBar(std::int16_t Games, std::int16_t Hangs)
{
    m_statusBar->setPanelText(4, countText(Games));
    m_statusBar->setPanelText(6, countText(Hangs));
}

void frmMain::SetCategoryMenuItems(CategoryId NFile)
{
    for (QAction* item : mnuCategory)
        item->setChecked(false);
    if (!findCategoryRow(NFile)) {
        reportValueNotFound(m_services.notices);
        return;
    }
    mnuCategory[static_cast<std::size_t>(NFile - 1)]->setChecked(true);
}

void frmMain::SetSoundMenuItems(std::int16_t gSound)
{
    mnuSoundOn->setChecked(gSound == 1);
    mnuSoundOff->setChecked(gSound != 1);
}

QString frmMain::placesText() const
{
    QStringList places;
    for (int i = 0; i <= m_game.state().LastLetterIndex && i < 15; ++i) {
        const QLabel* label = lblLetter[static_cast<std::size_t>(i)];
        places << (label->isVisibleTo(lblLetterRow) ? label->text() : QStringLiteral("_"));
    }
    return places.join(' ');
}

void frmMain::updatePlacesDescription()
{
    setDescription(lblLetterRow, placesText());
}

void frmMain::updateFigureDescription()
{
    const GameState& game = m_game.state();
    const int limit = game.AdvancedLevel ? Game::kAdvancedLimit : Game::kBeginnerLimit;
    setDescription(figureArea, QStringLiteral("%1 of %2 wrong guesses").arg(game.WrongGuesses).arg(limit));
}

void frmMain::announceChange(const GameChange& change)
{
    updateFigureDescription();
    if (change.wordLaid) {
        for (QPushButton* button : cmdletter)
            setDescription(button, QString());
    }
    if (change.letterPressed < 0)
        return;
    const bool right = change.outcome == LetterOutcome::Right || change.outcome == LetterOutcome::Won;
    QString text = QStringLiteral("%1, %2: %3")
                       .arg(QChar('A' + change.letterPressed),
                            right ? QStringLiteral("right") : QStringLiteral("wrong"), placesText());
    if (change.outcome == LetterOutcome::Won) {
        text += QStringLiteral(". You Win!");
    } else if (change.outcome == LetterOutcome::Lost) {
        const GameState& game = m_game.state();
        QString word;
        for (int i = 0; i <= game.LastLetterIndex && i < Game::kPlaceCount; ++i)
            word += displayText(game.WordLetters[static_cast<std::size_t>(i)]);
        text += QStringLiteral(". You Lost! The word is %1.").arg(word);
    }
    setDescription(cmdletter[static_cast<std::size_t>(change.letterPressed)], text);
}

}  // namespace quillow
