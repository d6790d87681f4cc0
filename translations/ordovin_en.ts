<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>RegExFilter</name>
    <message>
        <source>Leerer Filterausdruck</source>
        <translation>Empty filter expression</translation>
    </message>
</context>
<context>
    <name>dlgproginfo</name>
    <message>
        <source>%s — über das Programm</source>
        <comment>rsberdasprogra</comment>
        <translation>%s — about the program</translation>
    </message>
    <message>
        <source>Ordovin ist ein Backup-Programm. Es vergleicht zwei Ordner und findet alle Dateien, die sich unterscheiden. Die Farben der aufgelisteten Dateien haben eine besondere Bedeutung; jede Datei bildet ein Paar mit ihrem Gegenstück auf der gegenüberliegenden Seite:

- grau sind sozusagen nicht vorhandene Dateien, ihr Gegenstück ist blau
- blau ist demzufolge eine Waise, die noch nicht kopiert wurde

- grün ist eine neuere Datei, ihr Gegenstück ist rot
- rot ist demzufolge eine ältere Datei als ihr grünes Gegenstück

Dateien können von links nach rechts oder umgekehrt kopiert werden, entweder halbautomatisch mit den beiden Schaltflächen unten links und rechts, oder indem man Ordner mit einem Doppelklick öffnet und die Dateien wie gewohnt mit der Maus auswählt; ein Rechtsklick auf ausgewählte Dateien bietet das Kopieren oder Löschen an.

Der Schalter ›schreibgeschützte Dateien überschreiben‹ kann helfen, wenn etwas fehlschlägt; unter MS Windows macht seine Einstellung keinen Unterschied.

Auch Ordner können gelöscht werden; zur Sicherheit wird immer nur ein Ordner auf einmal gelöscht, auch wenn mehrere ausgewählt sind.

Dateien und Ordner, die von der Festplatte gelöscht werden, wandern nur in den Papierkorb; das geht zum Beispiel bei USB-Sticks nicht. Das Verschieben in den Papierkorb funktioniert auch unter Linux.

Beim ersten Start gibt es noch keine Profile. Profile sind voreingestellte Ordnerpaare (Quelle und Ziel), die oft gebraucht werden und Backups einfach machen; ohne Profile geht nichts.

Im Profil-Dialog gibt man einen Profilnamen an, legt den linken und den rechten Pfad fest und den regulären Ausdruck für die zu kopierenden Dateien. Meistens ist das ›.*‹, da man ja alle Dateien sichern will, für besondere Fälle lassen sich aber auch spezielle Ausdrücke eingeben.</source>
        <comment>piAnleitMemo.Lines</comment>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Programm</source>
        <comment>tsProgramm.Caption</comment>
        <translation>Program</translation>
    </message>
    <message>
        <source>Kurzanleitung</source>
        <comment>tsAnleitung.Caption</comment>
        <translation>Quick guide</translation>
    </message>
    <message>
        <source>Programmname:</source>
        <comment>Label1.Caption</comment>
        <translation>Program name:</translation>
    </message>
    <message>
        <source>Programmversion:</source>
        <comment>Label2.Caption</comment>
        <translation>Program version:</translation>
    </message>
    <message>
        <source>Copyrights:</source>
        <comment>Label3.Caption</comment>
        <translation>Copyrights:</translation>
    </message>
    <message>
        <source>Erstellt mit:</source>
        <comment>Label4.Caption</comment>
        <translation>Built with:</translation>
    </message>
    <message>
        <source>und:</source>
        <comment>Label5.Caption</comment>
        <translation>and:</translation>
    </message>
    <message>
        <source>Beschreibung:</source>
        <comment>Label6.Caption</comment>
        <translation>Description:</translation>
    </message>
</context>
<context>
    <name>optionclass</name>
    <message>
        <source>Backup-Programm, vergleicht Dateien des PCs mit<byte value="xd" />
einem Backup-Datenträger und sichert neuere.</source>
        <comment>prog_desc</comment>
        <translation>Backup program, compares the files of the PC with<byte value="xd"/>
a backup medium and saves newer ones.</translation>
    </message>
    <message>
        <source>Fehler beim Erzeugen des Config-Verzeichnisses.</source>
        <comment>err_create_loc</comment>
        <translation>Error creating the config folder.</translation>
    </message>
    <message>
        <source>Schreibgeschützt oder anderer Fehler:</source>
        <comment>err_writeprotect</comment>
        <translation>Write-protected or another error:</translation>
    </message>
    <message>
        <source>Neuere Dateien mit älteren zu überschreiben<byte value="xd" />
ist momentan nicht erlaubt:<byte value="xd" />
</source>
        <comment>err_oldovernew</comment>
        <translation>Overwriting newer files with older ones<byte value="xd"/>
is not allowed at the moment:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Das Löschen von Ordnern<byte value="xd" />
ist momentan nicht erlaubt!</source>
        <comment>err_denydeldir</comment>
        <translation>Deleting folders<byte value="xd"/>
is not allowed at the moment!</translation>
    </message>
    <message>
        <source>Keine Datei zu kopieren!</source>
        <comment>err_none_copy</comment>
        <translation>No file to copy!</translation>
    </message>
    <message>
        <source>Keine Datei zu löschen!</source>
        <comment>err_none_delete</comment>
        <translation>No file to delete!</translation>
    </message>
    <message>
        <source>Alle selektierten Dateien links löschen?</source>
        <comment>do_delfilinks</comment>
        <translation>Delete all selected files on the left?</translation>
    </message>
    <message>
        <source>Alle selektierten Dateien rechts löschen?</source>
        <comment>do_delfilrcht</comment>
        <translation>Delete all selected files on the right?</translation>
    </message>
    <message>
        <source>Alle selektierten Dateien von<byte value="xd" />
links nach rechts kopieren?</source>
        <comment>do_copleftrght</comment>
        <translation>Copy all selected files from<byte value="xd"/>
left to right?</translation>
    </message>
    <message>
        <source>Alle selektierten Dateien von<byte value="xd" />
rechts nach links kopieren?</source>
        <comment>do_coprghtleft</comment>
        <translation>Copy all selected files from<byte value="xd"/>
right to left?</translation>
    </message>
    <message>
        <source>Löschen des linken Ordners<byte value="xd" />
%s?</source>
        <comment>do_deldirlinks</comment>
        <translation>Delete the left folder<byte value="xd"/>
%s?</translation>
    </message>
    <message>
        <source>Löschen des rechten Ordner<byte value="xd" />
%s?</source>
        <comment>do_deldirrchts</comment>
        <translation>Delete the right folder<byte value="xd"/>
%s?</translation>
    </message>
    <message>
        <source> — Fehler</source>
        <comment>err_fehler</comment>
        <translation> — Error</translation>
    </message>
</context>
<context>
    <name>ovnmainfrm</name>
    <message>
        <source>%d Profile</source>
        <comment>rsprofile</comment>
        <translation>%d profiles</translation>
    </message>
    <message>
        <source>%d Profil</source>
        <comment>rsprofil</comment>
        <translation>%d profile</translation>
    </message>
</context>
<context>
    <name>profilclass</name>
    <message>
        <source>Fehler beim Laden der Profile:</source>
        <comment>err_load_profil</comment>
        <translation>Error loading the profiles:</translation>
    </message>
    <message>
        <source>Fehler beim Speichern der Profile:</source>
        <comment>err_save_profil</comment>
        <translation>Error saving the profiles:</translation>
    </message>
    <message>
        <source>Es ist noch kein Profil vorhanden.</source>
        <comment>err_prof_not_load</comment>
        <translation>There is no profile yet.</translation>
    </message>
    <message>
        <source>Der %s Pfad existiert nicht:</source>
        <comment>err_path_not_exists</comment>
        <translation>The %s path does not exist:</translation>
    </message>
    <message>
        <source>Profil-Datei hat nicht das richtige Format.</source>
        <comment>err_wrong_profil</comment>
        <translation>The profile file does not have the right format.</translation>
    </message>
    <message>
        <source>Kein Profil geändert oder neu erstellt</source>
        <comment>err_notneu_notchg</comment>
        <translation>No profile changed or newly created</translation>
    </message>
</context>
<context>
    <name>tovnmain</name>
    <message>
        <source>Profil</source>
        <comment>lab_Profile.Caption</comment>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Auswählen eines Profils</source>
        <comment>cmb_SelectProfil.Hint</comment>
        <translation>Choose a profile</translation>
    </message>
    <message>
        <source>Datei-Filter</source>
        <comment>lab_Filter.Caption</comment>
        <translation>File filter</translation>
    </message>
    <message>
        <source>neuere Dateien mit älteren überschreiben</source>
        <comment>cb_AllowNewerFiles.Caption</comment>
        <translation>overwrite newer files with older ones</translation>
    </message>
    <message>
        <source>schreibgeschützte Dateien überschreiben</source>
        <comment>cb_AllowOverwriteWP.Caption</comment>
        <translation>overwrite write-protected files</translation>
    </message>
    <message>
        <source>löschen von Ordnern erlauben</source>
        <comment>cb_AllowDeleteDir.Caption</comment>
        <translation>allow deleting folders</translation>
    </message>
    <message>
        <source>versteckte Dateien suchen</source>
        <comment>cb_AllowHidden.Caption</comment>
        <translation>search hidden files</translation>
    </message>
    <message>
        <source>Neu einlesen</source>
        <comment>bbt_Refresh.Caption</comment>
        <translation>Reload</translation>
    </message>
    <message>
        <source>... der Ordner auf beiden Seiten</source>
        <comment>bbt_Refresh.Hint</comment>
        <translation>... the folders on both sides</translation>
    </message>
    <message>
        <source>Beenden</source>
        <comment>bbt_Beenden.Caption</comment>
        <translation>Quit</translation>
    </message>
    <message>
        <source>... des Programmes</source>
        <comment>bbt_Beenden.Hint</comment>
        <translation>... the program</translation>
    </message>
    <message>
        <source>Info</source>
        <comment>bbt_Ueber.Caption</comment>
        <translation>Info</translation>
    </message>
    <message>
        <source>... über das Programm</source>
        <comment>bbt_Ueber.Hint</comment>
        <translation>... about the program</translation>
    </message>
    <message>
        <source>Profile</source>
        <comment>bbt_Profile.Caption</comment>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>... erstellen, ändern oder löschen</source>
        <comment>bbt_Profile.Hint</comment>
        <translation>... create, change or delete</translation>
    </message>
    <message>
        <source>Linke Seite</source>
        <comment>grb_LinkeSeite.Caption</comment>
        <translation>Left side</translation>
    </message>
    <message>
        <source>Rechte Seite</source>
        <comment>grb_RechteSeite.Caption</comment>
        <translation>Right side</translation>
    </message>
    <message>
        <source>suchen</source>
        <comment>bbt_FindLinks.Caption</comment>
        <translation>find</translation>
    </message>
    <message>
        <source>kopieren</source>
        <comment>bbt_CopyLeftToRght.Caption</comment>
        <translation>copy</translation>
    </message>
    <message>
        <source>kopieren</source>
        <comment>bbt_CopyRghtToLeft.Caption</comment>
        <translation>copy</translation>
    </message>
    <message>
        <source>suchen</source>
        <comment>bbt_FindRchts.Caption</comment>
        <translation>find</translation>
    </message>
</context>
</TS>