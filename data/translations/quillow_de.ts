<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Phrase</name>
    <message>
        <source>New game: %1</source>
        <extracomment>A new game starts; %1: its category (as on the toolbar, not translated), its letters and words.</extracomment>
        <translation>Neues Spiel: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n letters</source>
        <translation>
            <numerusform>%n Buchstabe</numerusform>
            <numerusform>%n Buchstaben</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n words</source>
        <translation>
            <numerusform>%n Wort</numerusform>
            <numerusform>%n Wörter</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>with hyphens</source>
        <translation>
            <numerusform>mit Bindestrich</numerusform>
            <numerusform>mit Bindestrichen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>with apostrophes</source>
        <translation>
            <numerusform>mit Apostroph</numerusform>
            <numerusform>mit Apostrophen</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 The word is %2</source>
        <extracomment>The end of a game; %1: &quot;You Win!&quot; or &quot;You Lost!&quot; as the board shows it (not translated), %2: the word.</extracomment>
        <translation>%1 Das Wort ist %2</translation>
    </message>
    <message>
        <source>F2 for a new game</source>
        <translation>F2 für ein neues Spiel</translation>
    </message>
    <message>
        <source>%1 already guessed</source>
        <extracomment>%1: a letter typed again.</extracomment>
        <translation>%1 schon geraten</translation>
    </message>
    <message numerus="yes">
        <source>%1 level, %n wrong guesses</source>
        <extracomment>%1: the level&apos;s name as the Level menu shows it (not translated); %n: the wrong guesses that lose a game.</extracomment>
        <translation>
            <numerusform>Stufe %1, %n Fehlversuch</numerusform>
            <numerusform>Stufe %1, %n Fehlversuche</numerusform>
        </translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Sound off</source>
        <translation>Ton aus</translation>
    </message>
    <message>
        <source>No game</source>
        <translation>Kein Spiel</translation>
    </message>
    <message>
        <source>Choose a category in %1, %2</source>
        <extracomment>%1 and %2: the menu and item as the menu bar shows them (not translated): Options, Select Game.</extracomment>
        <translation>Wählen Sie eine Kategorie unter %1, %2</translation>
    </message>
    <message>
        <source>Used: %1</source>
        <extracomment>%1: the letters guessed so far.</extracomment>
        <translation>Benutzt: %1</translation>
    </message>
    <message>
        <source>none</source>
        <extracomment>No letter guessed yet.</extracomment>
        <translation>keine</translation>
    </message>
    <message numerus="yes">
        <source>%n wrong guesses left</source>
        <translation>
            <numerusform>noch %n Fehlversuch</numerusform>
            <numerusform>noch %n Fehlversuche</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 right</source>
        <extracomment>%1: the letter just guessed.</extracomment>
        <translation>%1 richtig</translation>
    </message>
    <message>
        <source>%1 wrong</source>
        <translation>%1 falsch</translation>
    </message>
    <message numerus="yes">
        <source>%1 wrong, %n left</source>
        <extracomment>%1: the letter just guessed; %n: the wrong guesses left.</extracomment>
        <translation>
            <numerusform>%1 falsch, noch %n</numerusform>
            <numerusform>%1 falsch, noch %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Word: %1</source>
        <extracomment>%1: the word&apos;s places as the player sees them.</extracomment>
        <translation>Wort: %1</translation>
    </message>
    <message>
        <source>blank</source>
        <extracomment>A place of the word whose letter is still hidden.</extracomment>
        <translation>leer</translation>
    </message>
    <message>
        <source>space</source>
        <extracomment>A place of the word that holds a space.</extracomment>
        <translation>Leerzeichen</translation>
    </message>
    <message>
        <source>hyphen</source>
        <translation>Bindestrich</translation>
    </message>
    <message>
        <source>apostrophe</source>
        <translation>Apostroph</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n wrong guesses</source>
        <extracomment>%1: the wrong guesses so far; %n: the wrong guesses that lose the game.</extracomment>
        <translation>
            <numerusform>%1 von %n Fehlversuch</numerusform>
            <numerusform>%1 von %n Fehlversuchen</numerusform>
        </translation>
    </message>
    <message>
        <source>Figure: %1</source>
        <extracomment>The figure under the gallows, read as a picture; %1: its state.</extracomment>
        <translation>Figur: %1</translation>
    </message>
    <message>
        <source>Type a letter to guess it. F3 tells the word so far, the wrong guesses left and the letters used; F3 twice repeats the last message. F2 starts a new game.</source>
        <extracomment>Where Am I on the main window.</extracomment>
        <translation>Geben Sie einen Buchstaben ein, um ihn zu raten. F3 nennt das bisherige Wort, die verbleibenden Fehlversuche und die benutzten Buchstaben; zweimal F3 wiederholt die letzte Meldung. F2 startet ein neues Spiel.</translation>
    </message>
    <message>
        <source>F3 tells the state</source>
        <extracomment>Where Am I on a letter button.</extracomment>
        <translation>F3 nennt den Spielstand</translation>
    </message>
    <message>
        <source>New Game</source>
        <extracomment>The New Game picture button.</extracomment>
        <translation>Neues Spiel</translation>
    </message>
    <message>
        <source>Exit</source>
        <extracomment>The Exit picture button.</extracomment>
        <translation>Beenden</translation>
    </message>
</context>
</TS>
