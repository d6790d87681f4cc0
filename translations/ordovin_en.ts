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
    <name>commandline</name>
    <message>
        <source>Ordovin vergleicht zwei Ordnerbäume und sichert neuere Dateien.</source>
        <comment>description</comment>
        <translation>Ordovin compares two folder trees and backs up newer files.</translation>
    </message>
    <message>
        <source>Sprache der Oberfläche, zum Beispiel „en“ oder „de“ (sonst aus LANGUAGE oder LANG).</source>
        <comment>lang_option</comment>
        <translation>Language of the user interface, for example “en” or “de” (else from LANGUAGE or LANG).</translation>
    </message>
    <message>
        <source>Sprache</source>
        <comment>lang_value</comment>
        <translation>language</translation>
    </message>
    <message>
        <source>„ordovin --help“ zeigt, was möglich ist.</source>
        <comment>see_help</comment>
        <translation>“ordovin --help” shows what is possible.</translation>
    </message>
    <message>
        <source>Unerwartetes Argument: %1</source>
        <comment>unexpected_argument</comment>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>ordovin: Kein Bildschirm erreichbar (DISPLAY oder WAYLAND_DISPLAY). Das Fenster braucht einen; „ordovin-sync“ arbeitet ohne.</source>
        <comment>no_display</comment>
        <translation>ordovin: No display can be reached (DISPLAY or WAYLAND_DISPLAY). The window needs one; “ordovin-sync” works without.</translation>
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
        <translation>Ordovin is a backup program. It compares two folders and finds all files that differ. The colours of the listed files have a special meaning; every file forms a pair with its counterpart on the opposite side:

- grey are, so to speak, files that do not exist; their counterpart is blue
- blue is therefore an orphan that has not been copied yet

- green is a newer file; its counterpart is red
- red is therefore an older file than its green counterpart

Files can be copied from left to right or the other way round, either half-automatically with the two buttons at the bottom left and right, or by opening folders with a double click and selecting the files with the mouse as usual; a right click on selected files offers copying or deleting.

The switch ›overwrite write-protected files‹ may help when something fails; under MS Windows its setting makes no difference.

Folders can be deleted too; for safety only one folder is deleted at a time, even when several are selected.

Files and folders deleted from the disk only go to the trash; that does not work on USB sticks, for example. Moving to the trash works under Linux as well.

At the first start there are no profiles yet. Profiles are preset folder pairs (source and target) that are needed often and make backups easy; without profiles nothing works.

In the profile dialog you give a profile name, set the left and the right path and the regular expression for the files to copy. Mostly that is ›.*‹, since you want to back up all files, but special expressions can be entered for special cases.</translation>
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
    <name>dlgsuchprofil</name>
    <message>
        <source>%s — Profile bearbeiten</source>
        <comment>rsprofilebearb</comment>
        <translation>%s — edit profiles</translation>
    </message>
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
    <message>
        <source>linke</source>
        <comment>rslinke</comment>
        <translation>left</translation>
    </message>
    <message>
        <source>rechte</source>
        <comment>rsrechte</comment>
        <translation>right</translation>
    </message>
    <message>
        <source>Profil erstellen, bearbeiten oder löschen</source>
        <comment>grb_profAuswahl.Caption</comment>
        <translation>Create, edit or delete a profile</translation>
    </message>
    <message>
        <source>%s Profile</source>
        <comment>lab_AnzProfile.Caption</comment>
        <translation>%s profiles</translation>
    </message>
    <message>
        <source>Profil auswählen</source>
        <comment>cmb_profAuswahl.Hint</comment>
        <translation>Choose a profile</translation>
    </message>
    <message>
        <source>aktuelles Profil</source>
        <comment>grb_profAktuell.Caption</comment>
        <translation>current profile</translation>
    </message>
    <message>
        <source>linker Ordner</source>
        <comment>Label1.Caption</comment>
        <translation>left folder</translation>
    </message>
    <message>
        <source>...</source>
        <comment>bbt_suchLinks.Caption</comment>
        <translation>...</translation>
    </message>
    <message>
        <source>den linken Ordner einstellen</source>
        <comment>bbt_suchLinks.Hint</comment>
        <translation>choose the left folder</translation>
    </message>
    <message>
        <source>rechter Ordner</source>
        <comment>Label2.Caption</comment>
        <translation>right folder</translation>
    </message>
    <message>
        <source>...</source>
        <comment>bbt_suchRechts.Caption</comment>
        <translation>...</translation>
    </message>
    <message>
        <source>den rechten Ordner einstellen</source>
        <comment>bbt_suchRechts.Hint</comment>
        <translation>choose the right folder</translation>
    </message>
    <message>
        <source>RegEx für Datei-Suche</source>
        <comment>Label3.Caption</comment>
        <translation>RegEx for the file search</translation>
    </message>
    <message>
        <source>Neues Profil</source>
        <comment>bbt_profNeu.Caption</comment>
        <translation>New profile</translation>
    </message>
    <message>
        <source>... anlegen</source>
        <comment>bbt_profNeu.Hint</comment>
        <translation>... create</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <comment>bbt_Bearbeiten.Caption</comment>
        <translation>Edit</translation>
    </message>
    <message>
        <source>... dieses Profils</source>
        <comment>bbt_Bearbeiten.Hint</comment>
        <translation>... this profile</translation>
    </message>
    <message>
        <source>Löschen</source>
        <comment>bbt_Loeschen.Caption</comment>
        <translation>Delete</translation>
    </message>
    <message>
        <source>... dieses Profils</source>
        <comment>bbt_Loeschen.Hint</comment>
        <translation>... this profile</translation>
    </message>
    <message>
        <source>Speichern</source>
        <comment>bbt_profSave.Caption</comment>
        <translation>Save</translation>
    </message>
    <message>
        <source>... dieses Profils</source>
        <comment>bbt_profSave.Hint</comment>
        <translation>... this profile</translation>
    </message>
    <message>
        <source>Profilname</source>
        <comment>rsprofilname</comment>
        <translation>Profile name</translation>
    </message>
    <message>
        <source>Das Profil ist noch nicht gespeichert.<byte value="xd"/>
Jetzt speichern?</source>
        <comment>rsnichtgespeichert</comment>
        <translation>The profile has not been saved yet.<byte value="xd"/>
Save it now?</translation>
    </message>
    <message>
        <source>Auslassen, ein Muster je Zeile (etwa node_modules/ oder *.tmp)</source>
        <comment>lab_Ausschluss.Caption</comment>
        <translation>Leave out, one pattern per line (such as node_modules/ or *.tmp)</translation>
    </message>
    <message>
        <source>Dateien und Ordner, die auf beiden Seiten ausgelassen werden; ein ausgelassener Ordner wird nicht gelesen.
*.tmp: ein Name überall; node_modules/: nur Ordner; build/out oder /build: der Pfad ab dem Ordner des Profils; ** steht für beliebig viele Ordner.</source>
        <comment>mem_Ausschluss.Hint</comment>
        <translation>Files and folders left out on both sides; a folder left out is not read.
*.tmp: a name anywhere; node_modules/: folders only; build/out or /build: the path from the profile&apos;s folder; ** stands for any number of folders.</translation>
    </message>
    <message>
        <source>Ungültige RegEx für Datei-Suche:</source>
        <comment>rsungueltigeregex</comment>
        <translation>Invalid RegEx for the file search:</translation>
    </message>
</context>
<context>
    <name>lastrun</name>
    <message>
        <source>ohne Ergebnis beendet</source>
        <comment>no_end</comment>
        <translation>ended without a result</translation>
    </message>
    <message>
        <source>vollständig</source>
        <comment>complete</comment>
        <translation>complete</translation>
    </message>
    <message>
        <source>nicht vollständig</source>
        <comment>incomplete</comment>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>fehlgeschlagen</source>
        <comment>failed</comment>
        <translation>failed</translation>
    </message>
    <message>
        <source>Sicherung „%s“ vom %s: %s</source>
        <comment>headline</comment>
        <translation>Backup “%s” of %s: %s</translation>
    </message>
    <message>
        <source>%d von %d Dateien kopiert</source>
        <comment>copied</comment>
        <translation>%d of %d files copied</translation>
    </message>
    <message>
        <source>%d nicht kopiert</source>
        <comment>count_not_copied</comment>
        <translation>%d not copied</translation>
    </message>
    <message>
        <source>%d in den Papierkorb verschoben</source>
        <comment>count_trashed</comment>
        <translation>%d moved to the trash</translation>
    </message>
    <message>
        <source>%d nicht in den Papierkorb verschoben</source>
        <comment>count_not_trashed</comment>
        <translation>%d not moved to the trash</translation>
    </message>
    <message>
        <source>%d Ordner nicht lesbar</source>
        <comment>unreadable</comment>
        <translation>%d folders unreadable</translation>
    </message>
    <message>
        <source>%d Konflikt schon gemeldet</source>
        <comment>known_conflict</comment>
        <translation>%d conflict already reported</translation>
    </message>
    <message>
        <source>%d Konflikte schon gemeldet</source>
        <comment>known_conflicts</comment>
        <translation>%d conflicts already reported</translation>
    </message>
    <message>
        <source>Protokoll: %s</source>
        <comment>log_file</comment>
        <translation>Log: %s</translation>
    </message>
    <message>
        <source>Sicherung „%s“: fehlgeschlagen</source>
        <comment>failed_without_record</comment>
        <translation>Backup “%s”: failed</translation>
    </message>
    <message>
        <source>Der Lauf endete, bevor er sein Ergebnis festhielt.</source>
        <comment>no_record</comment>
        <translation>The run ended before it recorded its result.</translation>
    </message>
</context>
<context>
    <name>optionclass</name>
    <message>
        <source>Backup-Programm, vergleicht Dateien des PCs mit<byte value="xd"/>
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
        <source>Neuere Dateien mit älteren zu überschreiben<byte value="xd"/>
ist momentan nicht erlaubt:<byte value="xd"/>
</source>
        <comment>err_oldovernew</comment>
        <translation>Overwriting newer files with older ones<byte value="xd"/>
is not allowed at the moment:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Das Löschen von Ordnern<byte value="xd"/>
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
        <source>Alle selektierten Dateien von<byte value="xd"/>
links nach rechts kopieren?</source>
        <comment>do_copleftrght</comment>
        <translation>Copy all selected files from<byte value="xd"/>
left to right?</translation>
    </message>
    <message>
        <source>Alle selektierten Dateien von<byte value="xd"/>
rechts nach links kopieren?</source>
        <comment>do_coprghtleft</comment>
        <translation>Copy all selected files from<byte value="xd"/>
right to left?</translation>
    </message>
    <message>
        <source>Löschen des linken Ordners<byte value="xd"/>
%s?</source>
        <comment>do_deldirlinks</comment>
        <translation>Delete the left folder<byte value="xd"/>
%s?</translation>
    </message>
    <message>
        <source>Löschen des rechten Ordner<byte value="xd"/>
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
    <name>ordovinsync</name>
    <message>
        <source>Der Filter „%s“ des Profils ist ungültig:</source>
        <comment>bad_filter</comment>
        <translation>The filter “%s” of the profile is invalid:</translation>
    </message>
    <message>
        <source>%d Profile heißen „%s“. Bitte geben Sie ihnen im Fenster verschiedene Namen.</source>
        <comment>profile_ambiguous</comment>
        <translation>%d profiles are named “%s”. Please give them different names in the window.</translation>
    </message>
    <message>
        <source>Es gibt kein Profil „%s“.</source>
        <comment>no_such_profile</comment>
        <translation>There is no profile “%s”.</translation>
    </message>
    <message>
        <source>Vorhandene Profile: %s</source>
        <comment>existing_profiles</comment>
        <translation>Existing profiles: %s</translation>
    </message>
    <message>
        <source>„ordovin-sync --help“ zeigt, was möglich ist.</source>
        <comment>sync_see_help</comment>
        <translation>“ordovin-sync --help” shows what is possible.</translation>
    </message>
    <message>
        <source>Name des Profils, genau wie im Fenster.</source>
        <comment>profile_argument</comment>
        <translation>Name of the profile, exactly as in the window.</translation>
    </message>
    <message>
        <source>PROFIL</source>
        <comment>profile_syntax</comment>
        <translation>PROFILE</translation>
    </message>
    <message>
        <source>Die Seite, die durchsucht und kopiert wird: „left“ (links nach rechts) oder „right“ (rechts nach links).</source>
        <comment>from_option</comment>
        <translation>The side that is searched and copied from: “left” (left to right) or “right” (right to left).</translation>
    </message>
    <message>
        <source>Neuere Dateien mit älteren überschreiben.</source>
        <comment>allow_newer_option</comment>
        <translation>Overwrite newer files with older ones.</translation>
    </message>
    <message>
        <source>Schreibgeschützte Dateien überschreiben.</source>
        <comment>allow_read_only_option</comment>
        <translation>Overwrite read-only files.</translation>
    </message>
    <message>
        <source>Versteckte Dateien und Ordner einbeziehen.</source>
        <comment>hidden_option</comment>
        <translation>Include hidden files and folders.</translation>
    </message>
    <message>
        <source>Plan oder Ergebnis als ein JSON-Dokument auf der Standardausgabe.</source>
        <comment>json_option</comment>
        <translation>Plan or results as one JSON document on standard output.</translation>
    </message>
    <message>
        <source>Sprache der Meldungen, zum Beispiel „en“ oder „de“ (sonst aus LANGUAGE oder LANG).</source>
        <comment>sync_lang_option</comment>
        <translation>Language of the messages, for example “en” or “de” (otherwise from LANGUAGE or LANG).</translation>
    </message>
    <message>
        <source>Sprache</source>
        <comment>lang_value</comment>
        <translation>language</translation>
    </message>
    <message>
        <source>Kein Profil angegeben.</source>
        <comment>no_profile</comment>
        <translation>No profile given.</translation>
    </message>
    <message>
        <source>Unerwartetes Argument: %1</source>
        <comment>unexpected_argument</comment>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>Die Seite fehlt: --from left oder --from right.</source>
        <comment>no_side</comment>
        <translation>The side is missing: --from left or --from right.</translation>
    </message>
    <message>
        <source>--from erwartet „left“ oder „right“, nicht „%1“.</source>
        <comment>bad_side</comment>
        <translation>--from expects “left” or “right”, not “%1”.</translation>
    </message>
    <message>
        <source>Nicht kopiert:</source>
        <comment>sync_not_copied</comment>
        <translation>Not copied:</translation>
    </message>
    <message>
        <source>Nichts zu kopieren.</source>
        <comment>nothing_to_copy</comment>
        <translation>Nothing to copy.</translation>
    </message>
    <message>
        <source>Probelauf: %d Dateien, %s Bytes, würden von links nach rechts kopiert.</source>
        <comment>dry_run_left</comment>
        <translation>Dry run: %d files, %s bytes, would be copied from left to right.</translation>
    </message>
    <message>
        <source>Probelauf: %d Dateien, %s Bytes, würden von rechts nach links kopiert.</source>
        <comment>dry_run_right</comment>
        <translation>Dry run: %d files, %s bytes, would be copied from right to left.</translation>
    </message>
    <message>
        <source>%d von %d Dateien von links nach rechts kopiert, %s Bytes.</source>
        <comment>copied_left</comment>
        <translation>%d of %d files copied from left to right, %s bytes.</translation>
    </message>
    <message>
        <source>%d von %d Dateien von rechts nach links kopiert, %s Bytes.</source>
        <comment>copied_right</comment>
        <translation>%d of %d files copied from right to left, %s bytes.</translation>
    </message>
    <message>
        <source>Auf Anfrage angehalten (SIGINT oder SIGTERM): begonnene Dateien sind an ihrem Platz, keine weitere wurde begonnen.</source>
        <comment>stop_asked</comment>
        <translation>Stopped on request (SIGINT or SIGTERM): the files begun are in place, no further one was begun.</translation>
    </message>
    <message>
        <source>Nach dem Kopieren auch verschieben, was nur auf der Zielseite steht, in den Papierkorb: Ordner als Ganzes.</source>
        <comment>mirror_option</comment>
        <translation>After copying, also move what exists only on the target side to the trash: folders as a whole.</translation>
    </message>
    <message>
        <source>Ersetzte Dateien nicht in den Papierkorb, sondern unter ORDNER/&lt;Datum und Zeit des Laufs&gt;/&lt;relativer Pfad&gt; aufbewahren.</source>
        <comment>versions_option</comment>
        <translation>Keep replaced files not in the trash but under FOLDER/&lt;date and time of the run&gt;/&lt;relative path&gt;.</translation>
    </message>
    <message>
        <source>ORDNER</source>
        <comment>versions_value</comment>
        <translation>FOLDER</translation>
    </message>
    <message>
        <source>Ersetzte Dateien nicht aufbewahren (ohne Papierkorb).</source>
        <comment>no_versions_option</comment>
        <translation>Do not keep replaced files (no trash).</translation>
    </message>
    <message>
        <source>--versions und --no-versions schließen einander aus.</source>
        <comment>versions_conflict</comment>
        <translation>--versions and --no-versions exclude each other.</translation>
    </message>
    <message>
        <source>--versions erwartet einen Ordner.</source>
        <comment>versions_empty</comment>
        <translation>--versions expects a folder.</translation>
    </message>
    <message>
        <source>Besondere Dateien (FIFO, Socket, Gerät) werden nie kopiert:</source>
        <comment>special_files</comment>
        <translation>Special files (FIFO, socket, device) are never copied:</translation>
    </message>
    <message>
        <source>Nicht in den Papierkorb verschoben:</source>
        <comment>sync_not_trashed</comment>
        <translation>Not moved to the trash:</translation>
    </message>
    <message>
        <source>Probelauf: %d Einträge, die nur im Ziel stehen, kämen in den Papierkorb.</source>
        <comment>dry_run_trash</comment>
        <translation>Dry run: %d entries that exist only on the target would go to the trash.</translation>
    </message>
    <message>
        <source>%d von %d Einträgen, die nur im Ziel standen, in den Papierkorb verschoben.</source>
        <comment>sync_trashed</comment>
        <translation>%d of %d entries that existed only on the target moved to the trash.</translation>
    </message>
    <message>
        <source>Jeden Lauf an DATEI anhängen: Beginn mit Datum, Zeit und Profil, je kopierte, in den Papierkorb verschobene oder abgelehnte Datei eine Zeile mit ihrem Zeichen, am Ende Anzahlen, Bytes und Dauer.</source>
        <comment>log_file_option</comment>
        <translation>Append each run to FILE: its start with date, time and profile, a line with its mark for each file copied, moved to the trash or refused, and at the end counts, bytes and duration.</translation>
    </message>
    <message>
        <source>DATEI</source>
        <comment>log_file_value</comment>
        <translation>FILE</translation>
    </message>
    <message>
        <source>--log-file erwartet eine Datei.</source>
        <comment>log_file_empty</comment>
        <translation>--log-file expects a file.</translation>
    </message>
    <message>
        <source>Quellordner nicht lesbar: %s</source>
        <comment>source_folder_unreadable</comment>
        <translation>source folder not readable: %s</translation>
    </message>
    <message>
        <source>Zielordner nicht lesbar: %s</source>
        <comment>target_folder_unreadable</comment>
        <translation>target folder not readable: %s</translation>
    </message>
    <message>
        <source>besondere Datei (FIFO, Socket oder Gerät)</source>
        <comment>special_file</comment>
        <translation>special file (FIFO, socket or device)</translation>
    </message>
    <message>
        <source>Probelauf von „%s“ von links nach rechts</source>
        <comment>log_start_dry_left</comment>
        <translation>Dry run of “%s” from left to right</translation>
    </message>
    <message>
        <source>Probelauf von „%s“ von rechts nach links</source>
        <comment>log_start_dry_right</comment>
        <translation>Dry run of “%s” from right to left</translation>
    </message>
    <message>
        <source>Lauf von „%s“ von links nach rechts</source>
        <comment>log_start_left</comment>
        <translation>Run of “%s” from left to right</translation>
    </message>
    <message>
        <source>Lauf von „%s“ von rechts nach links</source>
        <comment>log_start_right</comment>
        <translation>Run of “%s” from right to left</translation>
    </message>
    <message>
        <source>%d Dateien wurden nicht mehr begonnen.</source>
        <comment>not_started_count</comment>
        <translation>%d files were not begun any more.</translation>
    </message>
    <message>
        <source>Die Protokolldatei „%s“ ist unvollständig: %s</source>
        <comment>log_incomplete</comment>
        <translation>The log file “%s” is incomplete: %s</translation>
    </message>
    <message>
        <source>Ende mit Fehler; Rückgabewert %d</source>
        <comment>log_end_failed</comment>
        <translation>End with an error; exit status %d</translation>
    </message>
    <message>
        <source>Der Filter „%s“ ist ungültig:</source>
        <comment>bad_given_filter</comment>
        <translation>The filter “%s” is invalid:</translation>
    </message>
    <message>
        <source>Nichts kopieren, nur den Plan auflisten: je Eintrag eine Zeile, ihr Zeichen (+ neu, &gt; ersetzt eine ältere Datei, - in den Papierkorb, ! abgelehnt, mit Grund) vor dem Pfad.</source>
        <comment>dry_run_option</comment>
        <translation>Copy nothing, only list the plan: one line per entry, its mark (+ new, &gt; replaces an older file, - to the trash, ! refused, with the reason) before the path.</translation>
    </message>
    <message>
        <source>Ohne gespeichertes Profil: der linke Ordner (mit --right).</source>
        <comment>left_option</comment>
        <translation>Without a stored profile: the left folder (with --right).</translation>
    </message>
    <message>
        <source>Ohne gespeichertes Profil: der rechte Ordner (mit --left).</source>
        <comment>right_option</comment>
        <translation>Without a stored profile: the right folder (with --left).</translation>
    </message>
    <message>
        <source>Ohne gespeichertes Profil: der reguläre Ausdruck für die Dateinamen, die teilnehmen (sonst „.*“, alle).</source>
        <comment>filter_option</comment>
        <translation>Without a stored profile: the regular expression for the file names that take part (else “.*”, all).</translation>
    </message>
    <message>
        <source>--%1 darf nur einmal angegeben werden.</source>
        <comment>option_twice</comment>
        <translation>--%1 may be given only once.</translation>
    </message>
    <message>
        <source>Entweder ein Profil oder --left und --right, nicht beides.</source>
        <comment>profile_and_folders</comment>
        <translation>Either a profile or --left and --right, not both.</translation>
    </message>
    <message>
        <source>--left und --right brauchen je einen Ordner.</source>
        <comment>folders_incomplete</comment>
        <translation>--left and --right need a folder each.</translation>
    </message>
    <message>
        <source>--filter gilt nur mit --left und --right; ein Profil hat seinen eigenen Filter.</source>
        <comment>filter_without_folders</comment>
        <translation>--filter applies only with --left and --right; a profile has its own filter.</translation>
    </message>
    <message>
        <source>Probelauf ohne Profil von links nach rechts: %s → %s</source>
        <comment>log_start_dry_folders_left</comment>
        <translation>Dry run without a profile from left to right: %s → %s</translation>
    </message>
    <message>
        <source>Probelauf ohne Profil von rechts nach links: %s → %s</source>
        <comment>log_start_dry_folders_right</comment>
        <translation>Dry run without a profile from right to left: %s → %s</translation>
    </message>
    <message>
        <source>Lauf ohne Profil von links nach rechts: %s → %s</source>
        <comment>log_start_folders_left</comment>
        <translation>Run without a profile from left to right: %s → %s</translation>
    </message>
    <message>
        <source>Lauf ohne Profil von rechts nach links: %s → %s</source>
        <comment>log_start_folders_right</comment>
        <translation>Run without a profile from right to left: %s → %s</translation>
    </message>
    <message>
        <source>Auch auslassen, was auf MUSTER passt (wie „node_modules/“, „*.tmp“, „.cache/“; Pfade unter dem Ordner der Seite), für diesen Lauf; mehrfach möglich.</source>
        <comment>exclude_option</comment>
        <translation>Also leave out what matches PATTERN (such as “node_modules/”, “*.tmp”, “.cache/”; paths below the side&apos;s folder), for this run; may be given more than once.</translation>
    </message>
    <message>
        <source>MUSTER</source>
        <comment>exclude_value</comment>
        <translation>PATTERN</translation>
    </message>
    <message>
        <source>Auch die Muster aus DATEI auslassen, eines je Zeile (leere Zeilen und solche mit „#“ am Anfang zählen nicht).</source>
        <comment>exclude_from_option</comment>
        <translation>Also leave out the patterns from FILE, one per line (empty lines and lines starting with “#” do not count).</translation>
    </message>
    <message>
        <source>Die Muster-Datei „%1“ lässt sich nicht lesen: %2</source>
        <comment>exclude_from_unreadable</comment>
        <translation>The pattern file “%1” cannot be read: %2</translation>
    </message>
    <message>
        <source>keine gewöhnliche Datei bis 1 MiB</source>
        <comment>exclude_from_not_regular</comment>
        <translation>not a regular file of up to 1 MiB</translation>
    </message>
    <message>
        <source>Probelauf: %d Datei, %s Bytes, würde von links nach rechts kopiert.</source>
        <comment>dry_run_left_one</comment>
        <translation>Dry run: %d file, %s bytes, would be copied from left to right.</translation>
    </message>
    <message>
        <source>Probelauf: %d Datei, %s Bytes, würde von rechts nach links kopiert.</source>
        <comment>dry_run_right_one</comment>
        <translation>Dry run: %d file, %s bytes, would be copied from right to left.</translation>
    </message>
    <message>
        <source>Probelauf: %d Eintrag, der nur im Ziel steht, käme in den Papierkorb.</source>
        <comment>dry_run_trash_one</comment>
        <translation>Dry run: %d entry that exists only on the target would go to the trash.</translation>
    </message>
    <message>
        <source>%d Datei wurde nicht mehr begonnen.</source>
        <comment>not_started_one</comment>
        <translation>%d file was not begun any more.</translation>
    </message>
    <message>
        <source>Der Stand des Laufs für das Fenster lässt sich nicht speichern: %s</source>
        <comment>last_run_unwritable</comment>
        <translation>The state of the run cannot be saved for the window: %s</translation>
    </message>
    <message>
        <source>Von „%s“ ist kein Lauf ohne Fenster bekannt.</source>
        <comment>no_last_run</comment>
        <translation>No run of “%s” without a window is known.</translation>
    </message>
    <message>
        <source>Die Namen der gespeicherten Profile ausgeben, einen je Zeile.</source>
        <comment>list_profiles_option</comment>
        <translation>Print the names of the stored profiles, one per line.</translation>
    </message>
    <message>
        <source>Ausgeben, wie der letzte Lauf des Profils ohne Fenster ausging: wann, Anzahlen, der erste Fehler, wo sein Protokoll steht.</source>
        <comment>last_run_option</comment>
        <translation>Print how the profile&apos;s last run without a window went: when, the counts, the first failure, where its log is.</translation>
    </message>
    <message>
        <source>--list-profiles und --last-run schließen einander aus.</source>
        <comment>list_and_last_run</comment>
        <translation>--list-profiles and --last-run exclude each other.</translation>
    </message>
    <message>
        <source>%s (schon gemeldet, unverändert)</source>
        <comment>conflict_known</comment>
        <translation>%s (already reported, unchanged)</translation>
    </message>
    <message>
        <source>Auf Anfrage angehalten (SIGINT oder SIGTERM).</source>
        <comment>stop_asked_short</comment>
        <translation>Stopped on request (SIGINT or SIGTERM).</translation>
    </message>
    <message>
        <source>Das Ziel kann keine Links aufnehmen (etwa FAT, exFAT); diese Links wurden nicht kopiert:</source>
        <comment>links_not_held</comment>
        <translation>The target cannot hold links (FAT, exFAT, for example); these links were not copied:</translation>
    </message>
    <message>
        <source>Die temporäre Datei in „%s“ ließ sich nicht lesen: %s</source>
        <comment>spool_read_failed</comment>
        <translation>The temporary file in “%s” could not be read: %s</translation>
    </message>
    <message>
        <source>Die temporäre Datei in „%s“ ließ sich nicht schreiben: %s</source>
        <comment>spool_write_failed</comment>
        <translation>The temporary file in “%s” could not be written: %s</translation>
    </message>
    <message>
        <source>Mit --mirror höchstens ANZAHL Einträge in den Papierkorb verschieben (ein Ordner zählt mit allem darin); wären es mehr, keinen. Sonst höchstens die Hälfte der Einträge des Ziels.</source>
        <comment>max_delete_option</comment>
        <translation>With --mirror, move at most COUNT entries to the trash (a folder counts with all it holds); if there would be more, move none. Otherwise at most half of the target’s entries.</translation>
    </message>
    <message>
        <source>ANZAHL</source>
        <comment>max_delete_value</comment>
        <translation>COUNT</translation>
    </message>
    <message>
        <source>--max-delete erwartet eine Anzahl (0 oder mehr), nicht „%1“.</source>
        <comment>bad_max_delete</comment>
        <translation>--max-delete expects a count (0 or more), not “%1”.</translation>
    </message>
    <message>
        <source>--max-delete gilt nur mit --mirror.</source>
        <comment>max_delete_without_mirror</comment>
        <translation>--max-delete only applies with --mirror.</translation>
    </message>
    <message>
        <source>Nichts in den Papierkorb verschoben: %d Einträge, die nur im Ziel stehen, kämen hinein, mehr als --max-delete %d erlaubt.</source>
        <comment>mirror_over_max_delete</comment>
        <translation>Nothing moved to the trash: %d entries that exist only in the target would go, more than --max-delete %d allows.</translation>
    </message>
    <message>
        <source>Nichts in den Papierkorb verschoben: %d der %d Einträge des Ziels kämen hinein, mehr als die Hälfte. Fehlt ein Teil der Quelle? Mit --max-delete ANZAHL lässt sich mehr erlauben.</source>
        <comment>mirror_over_half</comment>
        <translation>Nothing moved to the trash: %d of the target’s %d entries would go, more than half. Is part of the source missing? --max-delete COUNT allows more.</translation>
    </message>
    <message>
        <source>Der Quellordner „%s“ ist leer, der Zielordner „%s“ nicht: nichts darin kommt in den Papierkorb. Ist ein Datenträger nicht eingehängt?</source>
        <comment>mirror_empty_source</comment>
        <translation>The source folder “%s” is empty, the target folder “%s” is not: nothing in it goes to the trash. Is a disk not mounted?</translation>
    </message>
    <message>
        <source>Darum kamen %d Einträge nicht in den Papierkorb.</source>
        <comment>spool_rest</comment>
        <translation>Therefore %d entries were not moved to the trash.</translation>
    </message>
    <message>
        <source>Verschwunden, während sie gelesen wurden (ihr Gegenstück bleibt, wo es ist):</source>
        <comment>vanished</comment>
        <translation>Vanished while they were read (their counterparts stay where they are):</translation>
    </message>
    <message>
        <source>verschwunden, während es gelesen wurde</source>
        <comment>vanished_line</comment>
        <translation>vanished while it was read</translation>
    </message>
    <message>
        <source>Führt ein gespeichertes Profil ohne Fenster aus, oder ohne Profil zwei Ordner (--left, --right): „suchen“ auf einer Seite, dann „kopieren“ auf die andere, mit denselben Regeln wie im Fenster.
Die Zusammenfassung zählt die Dateien, die „suchen“ auswählt: kopiert, abgelehnt und nicht begonnen ergeben zusammen alle; Konflikte (gleiche Zeit, andere Größe) zählen für sich.
Steuerzeichen und Bytes, die kein UTF-8 sind, stehen in Listen, Protokoll und Meldungen wie bei rsync als \#ooo (oktal, ein Zeilenumbruch als \#012); --json gibt jeden Namen genau wieder.
Ein Wert, der mit „-“ beginnt, gilt nur als --option=WERT.
Rückgabewert: 0 alles kopiert oder nichts zu tun, 1 nicht alles kopiert, Ordner nicht lesbar oder Spiegeln zurückgehalten, 24 Einträge der Quelle beim Lesen verschwunden, sonst alles gut, 2 falsche Eingabe.</source>
        <comment>sync_description</comment>
        <translation>Runs a stored profile without a window, or two folders without a profile (--left, --right): “suchen” (search) on one side, then “kopieren” (copy) to the other, with the same rules as in the window.
The summary counts the files that “suchen” selects: copied, refused and not begun add up to all of them; conflicts (the same time, another size) count apart.
Control characters and bytes that are not UTF-8 appear in lists, the log and messages as rsync writes them, as \#ooo (octal; a line break as \#012); --json gives every name exactly.
A value that begins with “-” counts only as --option=VALUE.
Exit status: 0 everything copied or nothing to do, 1 not everything copied, folders unreadable or the mirror held back, 24 entries of the source vanished while they were read, all else went well, 2 bad input.</translation>
    </message>
    <message>
        <source>Die Version anzeigen.</source>
        <comment>version_option</comment>
        <translation>Show the version.</translation>
    </message>
    <message>
        <source>Jeden Eintrag aufführen, sobald er erledigt ist, mit seinem Zeichen wie im Probelauf (auf der Standardausgabe, mit --json auf der Standardfehlerausgabe).</source>
        <comment>verbose_option</comment>
        <translation>List each entry once it is done, with its mark as in the dry run (on standard output; with --json on standard error).</translation>
    </message>
    <message>
        <source>Nur melden, was nicht gelang: keine Zusammenfassung, kein Fortschritt.</source>
        <comment>quiet_option</comment>
        <translation>Report only what failed: no summary, no progress.</translation>
    </message>
    <message>
        <source>--%1 %2: ein Wert, der mit „-“ beginnt, gilt nur als --%1=%2.</source>
        <comment>value_like_option</comment>
        <translation>--%1 %2: a value that begins with “-” counts only as --%1=%2.</translation>
    </message>
    <message>
        <source>-v und -q schließen einander aus.</source>
        <comment>verbosity_conflict</comment>
        <translation>-v and -q exclude each other.</translation>
    </message>
    <message>
        <source>keine gewöhnliche Datei (ein Ordner, ein Gerät oder eine benannte Pipe)</source>
        <comment>log_not_regular</comment>
        <translation>not a regular file (a folder, a device or a named pipe)</translation>
    </message>
    <message>
        <source>ein Link, dem nicht gefolgt wird</source>
        <comment>log_link</comment>
        <translation>a link, which is not followed</translation>
    </message>
    <message>
        <source>sie gehört einem anderen Benutzer</source>
        <comment>log_foreign</comment>
        <translation>it belongs to another user</translation>
    </message>
    <message>
        <source>%s Bytes  %s  %d Dateien kopiert, %d Ordner gelesen</source>
        <comment>copy_progress_walking</comment>
        <translation>%s bytes  %s  %d files copied, %d folders read</translation>
    </message>
    <message>
        <source>%s Bytes  %d %%  %s  %d von %d Dateien</source>
        <comment>copy_progress_planned</comment>
        <translation>%s bytes  %d %%  %s  %d of %d files</translation>
    </message>
    <message>
        <source>%s Bytes  %d %%  %s  noch %s  %d von %d Dateien</source>
        <comment>copy_progress_left</comment>
        <translation>%s bytes  %d %%  %s  %s left  %d of %d files</translation>
    </message>
    <message>
        <source>%d von %d Einträgen in den Papierkorb verschoben (%d %%)</source>
        <comment>trash_progress</comment>
        <translation>%d of %d entries moved to the trash (%d %%)</translation>
    </message>
    <message>
        <source>Die Protokolldatei „%s“ lässt sich nicht öffnen: %s. Der Lauf geht ohne sie weiter.</source>
        <comment>log_file_unusable</comment>
        <translation>The log file “%s” cannot be opened: %s. The run goes on without it.</translation>
    </message>
    <message>
        <source>Probelauf: %d Datei würde abgelehnt.</source>
        <comment>dry_run_refused_one</comment>
        <translation>Dry run: %d file would be refused.</translation>
    </message>
    <message>
        <source>Probelauf: %d Dateien würden abgelehnt.</source>
        <comment>dry_run_refused</comment>
        <translation>Dry run: %d files would be refused.</translation>
    </message>
    <message>
        <source>Davon nicht kopiert: %d abgelehnt, %d nicht begonnen.</source>
        <comment>not_copied_counts</comment>
        <translation>Of these not copied: %d refused, %d not begun.</translation>
    </message>
    <message>
        <source>%d Konflikt (gleiche Zeit, andere Größe): nicht kopiert.</source>
        <comment>conflicts_one</comment>
        <translation>%d conflict (the same time, another size): not copied.</translation>
    </message>
    <message>
        <source>%d Konflikte (gleiche Zeit, andere Größe): nicht kopiert.</source>
        <comment>conflicts</comment>
        <translation>%d conflicts (the same time, another size): not copied.</translation>
    </message>
    <message>
        <source>Probelauf auf Anfrage angehalten (SIGINT oder SIGTERM).</source>
        <comment>dry_run_stop_asked</comment>
        <translation>Dry run stopped on request (SIGINT or SIGTERM).</translation>
    </message>
    <message>
        <source>Der Vergleich wurde angehalten, bevor alle Ordner verglichen waren: die Zahlen zählen nur, was bis dahin gefunden wurde.</source>
        <comment>comparison_stopped</comment>
        <translation>The comparison was stopped before every folder was compared: the counts take in only what was found until then.</translation>
    </message>
    <message>
        <source>Ende des Probelaufs: %d Dateien zu kopieren (%s Bytes), %d abgelehnt; %d Konflikte, %d besondere Dateien, %d Ordner nicht lesbar; %d Einträge in den Papierkorb; %s s; Rückgabewert %d</source>
        <comment>log_end_dry</comment>
        <translation>End of the dry run: %d files to copy (%s bytes), %d refused; %d conflicts, %d special files, %d folders unreadable; %d entries to the trash; %s s; exit status %d</translation>
    </message>
    <message>
        <source>Ende: %d von %d Dateien kopiert (%s Bytes), %d abgelehnt, %d nicht begonnen; %d Konflikte, %d besondere Dateien, %d Ordner nicht lesbar; %d von %d Einträgen in den Papierkorb; %s s; Rückgabewert %d</source>
        <comment>log_end</comment>
        <translation>End: %d of %d files copied (%s bytes), %d refused, %d not begun; %d conflicts, %d special files, %d folders unreadable; %d of %d entries moved to the trash; %s s; exit status %d</translation>
    </message>
    <message>
        <source>Die Standardausgabe ließ sich nicht schreiben: %s</source>
        <comment>stdout_failed</comment>
        <translation>Standard output could not be written: %s</translation>
    </message>
    <message>
        <source>Die Läufe des Ordnerpaars auflisten, die etwas geändert haben (auch die im Fenster): Nummer, Datum, Seite, Anzahlen, ob rückgängig gemacht.</source>
        <comment>runs_option</comment>
        <translation>List the runs of the folder pair that changed something (also those in the window): number, date, side, counts, whether undone.</translation>
    </message>
    <message>
        <source>Den neuesten noch nicht rückgängig gemachten Lauf des Ordnerpaars rückgängig machen (oder Lauf RUN, nach dem Profil angegeben): Neues in den Papierkorb, Ersetztes und in den Papierkorb Verschobenes zurück, wo es noch so ist, wie der Lauf es ließ. Mit --dry-run nur den Plan auflisten.</source>
        <comment>undo_option</comment>
        <translation>Undo the newest run of the folder pair not yet undone (or run RUN, given after the profile): what it made to the trash, what it replaced or moved to the trash back, where it is still as the run left it. With --dry-run only list the plan.</translation>
    </message>
    <message>
        <source>--runs und --undo schließen einander aus.</source>
        <comment>runs_and_undo</comment>
        <translation>--runs and --undo exclude each other.</translation>
    </message>
    <message>
        <source>--%1 gilt nicht mit --runs oder --undo.</source>
        <comment>not_with_undo</comment>
        <translation>--%1 does not go with --runs or --undo.</translation>
    </message>
    <message>
        <source>Ein Lauf ist eine Nummer aus --runs, nicht „%1“.</source>
        <comment>bad_run</comment>
        <translation>A run is a number from --runs, not “%1”.</translation>
    </message>
    <message>
        <source>links</source>
        <comment>runs_left</comment>
        <translation>left</translation>
    </message>
    <message>
        <source>rechts</source>
        <comment>runs_right</comment>
        <translation>right</translation>
    </message>
    <message>
        <source>ordovin-sync nach %s</source>
        <comment>runs_sync</comment>
        <translation>ordovin-sync to the %s</translation>
    </message>
    <message>
        <source>Fenster: kopieren nach %s</source>
        <comment>runs_copy</comment>
        <translation>window: copy to the %s</translation>
    </message>
    <message>
        <source>Fenster: Löschen %s</source>
        <comment>runs_trash</comment>
        <translation>window: delete on the %s</translation>
    </message>
    <message>
        <source>macht Lauf %s rückgängig, %s</source>
        <comment>runs_undo</comment>
        <translation>undoes run %s, %s</translation>
    </message>
    <message>
        <source>%d zurück, %d in den Papierkorb</source>
        <comment>runs_undo_counts</comment>
        <translation>%d back, %d to the trash</translation>
    </message>
    <message>
        <source>%d neu, %d ersetzt, %d in den Papierkorb</source>
        <comment>runs_counts</comment>
        <translation>%d new, %d replaced, %d to the trash</translation>
    </message>
    <message>
        <source>, %d zurück</source>
        <comment>runs_restored</comment>
        <translation>, %d back</translation>
    </message>
    <message>
        <source>läuft noch</source>
        <comment>runs_running</comment>
        <translation>still running</translation>
    </message>
    <message>
        <source>teilweise rückgängig gemacht (Lauf %s)</source>
        <comment>runs_partly_undone</comment>
        <translation>partly undone (run %s)</translation>
    </message>
    <message>
        <source>rückgängig gemacht (Lauf %s)</source>
        <comment>runs_undone</comment>
        <translation>undone (run %s)</translation>
    </message>
    <message>
        <source>abgebrochen</source>
        <comment>runs_killed</comment>
        <translation>aborted</translation>
    </message>
    <message>
        <source>Von diesem Ordnerpaar ist kein Lauf bekannt, der etwas geändert hat.</source>
        <comment>no_runs</comment>
        <translation>No run of this folder pair that changed something is known.</translation>
    </message>
    <message>
        <source>Von diesem Ordnerpaar ist kein Lauf bekannt, der sich rückgängig machen ließe.</source>
        <comment>nothing_to_undo</comment>
        <translation>No run of this folder pair that could be undone is known.</translation>
    </message>
    <message>
        <source>Gelassen, wie es ist:</source>
        <comment>undo_left_head</comment>
        <translation>Left as it is:</translation>
    </message>
    <message>
        <source>Lauf %s rückgängig machen: %s Einträge, %s blieben, wie sie sind.</source>
        <comment>undo_dry_summary</comment>
        <translation>Undoing run %s: %s entries, %s would stay as they are.</translation>
    </message>
    <message>
        <source>Lauf %s rückgängig gemacht: %s Einträge, %s gelassen, wie sie sind.</source>
        <comment>undo_summary</comment>
        <translation>Run %s undone: %s entries, %s left as they are.</translation>
    </message>
    <message>
        <source>%s nach dem Halt nicht begonnen.</source>
        <comment>undo_not_started</comment>
        <translation>%s not begun after the stop.</translation>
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
    <message>
        <source>linke</source>
        <comment>rslinke</comment>
        <translation>left</translation>
    </message>
    <message>
        <source>rechte</source>
        <comment>rsrechte</comment>
        <translation>right</translation>
    </message>
    <message>
        <source>Name</source>
        <comment>rsnamestring</comment>
        <translation>Name</translation>
    </message>
    <message>
        <source>Datum</source>
        <comment>rsdatumstring</comment>
        <translation>Date</translation>
    </message>
    <message>
        <source>Größe</source>
        <comment>rsgroessestring</comment>
        <translation>Size</translation>
    </message>
    <message>
        <source>Fehler beim Speichern des Fensterzustands:</source>
        <comment>rswindowstateerr</comment>
        <translation>Error saving the window state:</translation>
    </message>
    <message>
        <source>Diese Ordner konnten nicht gelesen werden:</source>
        <comment>rs_ordner_nicht_lesbar</comment>
        <translation>These folders could not be read:</translation>
    </message>
    <message>
        <source>… und %d weitere</source>
        <comment>rs_und_weitere</comment>
        <translation>… and %d more</translation>
    </message>
    <message>
        <source>Nichts kopiert: diese Datei liegt in einem Ordner, der nicht gelesen werden konnte:</source>
        <comment>rs_unter_unlesbarem_ordner</comment>
        <translation>Nothing copied: this file lies in a folder that could not be read:</translation>
    </message>
    <message>
        <source>Nicht lesbar:</source>
        <comment>rs_nicht_lesbar</comment>
        <translation>Not readable:</translation>
    </message>
    <message>
        <source>abbrechen</source>
        <comment>rs_suche_abbrechen</comment>
        <translation>cancel</translation>
    </message>
    <message>
        <source>... der Suche</source>
        <comment>rs_suche_abbrechen_hint</comment>
        <translation>... the search</translation>
    </message>
    <message>
        <source>Ordner wird gelesen: %s</source>
        <comment>rs_ordner_wird_gelesen</comment>
        <translation>Reading folder: %s</translation>
    </message>
    <message>
        <source>gleiche Zeit, andere Größe</source>
        <comment>rs_gleiche_zeit_andere_groesse</comment>
        <translation>same time, different size</translation>
    </message>
    <message numerus="yes">
        <source>%n Ordner gelesen …</source>
        <comment>rs_ordner_gelesen</comment>
        <translation>
            <numerusform>%n folder read …</numerusform>
            <numerusform>%n folders read …</numerusform>
        </translation>
    </message>
    <message>
        <source>dd.MM.yyyy hh:mm</source>
        <comment>rsdatumformat</comment>
        <translation>yyyy-MM-dd hh:mm</translation>
    </message>
    <message>
        <source>Keine davon ersetzt eine vorhandene Datei.</source>
        <comment>rs_ersetzt_keine</comment>
        <translation>None of them replaces an existing file.</translation>
    </message>
    <message>
        <source>Die alte Version kommt vorher in den Papierkorb.</source>
        <comment>rs_version_papierkorb</comment>
        <translation>The old version goes to the trash first.</translation>
    </message>
    <message>
        <source>Die alten Versionen kommen vorher in den Papierkorb.</source>
        <comment>rs_versionen_papierkorb</comment>
        <translation>The old versions go to the trash first.</translation>
    </message>
    <message>
        <source>Die alte Version wird nicht aufbewahrt.</source>
        <comment>rs_version_verworfen</comment>
        <translation>The old version is not kept.</translation>
    </message>
    <message>
        <source>Die alten Versionen werden nicht aufbewahrt.</source>
        <comment>rs_versionen_verworfen</comment>
        <translation>The old versions are not kept.</translation>
    </message>
    <message numerus="yes">
        <source>%n Byte</source>
        <comment>rs_byte</comment>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Bytes</source>
        <comment>rs_bytes</comment>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Dazu %n Ordner, die nur hier stehen, mit ihrem Inhalt.</source>
        <comment>rs_nur_hier_ordner</comment>
        <translation>
            <numerusform>And %n folder that exists only here, with its content.</numerusform>
            <numerusform>And %n folders that exist only here, with their content.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln Datei, %s</source>
        <comment>rs_umfang_eine</comment>
        <translation>
            <numerusform>%Ln file, %s</numerusform>
            <numerusform>%Ln files, %s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln Dateien, %s</source>
        <comment>rs_umfang</comment>
        <translation>
            <numerusform>%Ln file, %s</numerusform>
            <numerusform>%Ln files, %s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln davon ersetzt eine vorhandene Datei.</source>
        <comment>rs_ersetzt_eine</comment>
        <translation>
            <numerusform>%Ln of them replaces an existing file.</numerusform>
            <numerusform>%Ln of them replace an existing file.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln davon ersetzen eine vorhandene Datei.</source>
        <comment>rs_ersetzt</comment>
        <translation>
            <numerusform>%Ln of them replaces an existing file.</numerusform>
            <numerusform>%Ln of them replace an existing file.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Abgebrochen: %d von %Ln Datei kopiert (%s) in %s</source>
        <comment>rs_abgebrochen_eine</comment>
        <translation>
            <numerusform>Cancelled: %d of %Ln file copied (%s) in %s</numerusform>
            <numerusform>Cancelled: %d of %Ln files copied (%s) in %s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Abgebrochen: %d von %Ln Dateien kopiert (%s) in %s</source>
        <comment>rs_abgebrochen</comment>
        <translation>
            <numerusform>Cancelled: %d of %Ln file copied (%s) in %s</numerusform>
            <numerusform>Cancelled: %d of %Ln files copied (%s) in %s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%d von %Ln Datei kopiert (%s) in %s</source>
        <comment>rs_teils_eine</comment>
        <translation>
            <numerusform>%d of %Ln file copied (%s) in %s</numerusform>
            <numerusform>%d of %Ln files copied (%s) in %s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%d von %Ln Dateien kopiert (%s) in %s</source>
        <comment>rs_teils</comment>
        <translation>
            <numerusform>%d of %Ln file copied (%s) in %s</numerusform>
            <numerusform>%d of %Ln files copied (%s) in %s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln Datei kopiert (%s) in %s</source>
        <comment>rs_kopiert_eine</comment>
        <translation>
            <numerusform>%Ln file copied (%s) in %s</numerusform>
            <numerusform>%Ln files copied (%s) in %s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln Dateien kopiert (%s) in %s</source>
        <comment>rs_kopiert</comment>
        <translation>
            <numerusform>%Ln file copied (%s) in %s</numerusform>
            <numerusform>%Ln files copied (%s) in %s</numerusform>
        </translation>
    </message>
    <message>
        <source>abgebrochen</source>
        <comment>rs_suche_abgebrochen</comment>
        <translation>cancelled</translation>
    </message>
    <message numerus="yes">
        <source>Ausgewählt: %Ln Dateien, %s Bytes</source>
        <comment>frm_anzsaetkb</comment>
        <translation>
            <numerusform>Selected: %Ln file, %s bytes</numerusform>
            <numerusform>Selected: %Ln files, %s bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Ausgewählt: %Ln Dateien</source>
        <comment>frm_anzsaetze</comment>
        <translation>
            <numerusform>Selected: %Ln file</numerusform>
            <numerusform>Selected: %Ln files</numerusform>
        </translation>
    </message>
    <message>
        <source>Ausgewählt: %s Dateien und %s Ordner mit %s Dateien</source>
        <comment>frm_anzordner</comment>
        <translation>Selected: %s files and %s folders with %s files</translation>
    </message>
    <message>
        <source>Ausgewählt: %s Dateien und %s Ordner mit %s Dateien, %s Bytes</source>
        <comment>frm_anzordnerkb</comment>
        <translation>Selected: %s files and %s folders with %s files, %s bytes</translation>
    </message>
    <message>
        <source>unter %s s</source>
        <comment>rs_unter_zehntel</comment>
        <translation>under %s s</translation>
    </message>
    <message>
        <source>neuer</source>
        <comment>rs_art_neuer</comment>
        <translation>newer</translation>
    </message>
    <message>
        <source>älter</source>
        <comment>rs_art_aelter</comment>
        <translation>older</translation>
    </message>
    <message>
        <source>nur hier</source>
        <comment>rs_art_nur_hier</comment>
        <translation>only here</translation>
    </message>
    <message>
        <source>gleiche Zeit, andere Größe</source>
        <comment>rs_art_konflikt</comment>
        <translation>same time, different size</translation>
    </message>
    <message>
        <source>fehlt hier</source>
        <comment>rs_art_fehlt_hier</comment>
        <translation>missing here</translation>
    </message>
    <message>
        <source>enthält Unterschiede</source>
        <comment>rs_mark_unterschiede</comment>
        <translation>holds differences</translation>
    </message>
    <message>
        <source>Welche der beiden Dateien neuer ist, lässt sich nicht sagen. „suchen“ wählt sie nicht aus; von Hand ausgewählt, wird sie kopiert.</source>
        <comment>rs_konflikt_hinweis</comment>
        <translation>Which of the two files is newer cannot be told. “find” does not select it; selected by hand, it is copied.</translation>
    </message>
    <message>
        <source>Die Dateien und Ordner kommen in den Papierkorb.</source>
        <comment>rs_in_papierkorb_ordner</comment>
        <translation>The files and folders go to the trash.</translation>
    </message>
    <message>
        <source>Die Dateien kommen in den Papierkorb.</source>
        <comment>rs_in_papierkorb</comment>
        <translation>The files go to the trash.</translation>
    </message>
    <message>
        <source>Der Ordner kommt mit seinem Inhalt in den Papierkorb.</source>
        <comment>rs_ordner_in_papierkorb</comment>
        <translation>The folder goes to the trash with its content.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln Eintrag in den Papierkorb verschoben</source>
        <comment>rs_papierkorb_eintrag</comment>
        <translation>
            <numerusform>%Ln entry moved to the trash</numerusform>
            <numerusform>%Ln entries moved to the trash</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln Einträge in den Papierkorb verschoben</source>
        <comment>rs_papierkorb_eintraege</comment>
        <translation>
            <numerusform>%Ln entry moved to the trash</numerusform>
            <numerusform>%Ln entries moved to the trash</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln Datei in den Papierkorb verschoben</source>
        <comment>rs_papierkorb_eine</comment>
        <translation>
            <numerusform>%Ln file moved to the trash</numerusform>
            <numerusform>%Ln files moved to the trash</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln Dateien in den Papierkorb verschoben</source>
        <comment>rs_papierkorb</comment>
        <translation>
            <numerusform>%Ln file moved to the trash</numerusform>
            <numerusform>%Ln files moved to the trash</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%s von %Ln Eintrag in den Papierkorb verschoben</source>
        <comment>rs_papierkorb_teils_eintrag</comment>
        <translation>
            <numerusform>%s of %Ln entry moved to the trash</numerusform>
            <numerusform>%s of %Ln entries moved to the trash</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%s von %Ln Einträgen in den Papierkorb verschoben</source>
        <comment>rs_papierkorb_teils_eintraege</comment>
        <translation>
            <numerusform>%s of %Ln entry moved to the trash</numerusform>
            <numerusform>%s of %Ln entries moved to the trash</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%s von %Ln Datei in den Papierkorb verschoben</source>
        <comment>rs_papierkorb_teils_eine</comment>
        <translation>
            <numerusform>%s of %Ln file moved to the trash</numerusform>
            <numerusform>%s of %Ln files moved to the trash</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%s von %Ln Dateien in den Papierkorb verschoben</source>
        <comment>rs_papierkorb_teils</comment>
        <translation>
            <numerusform>%s of %Ln file moved to the trash</numerusform>
            <numerusform>%s of %Ln files moved to the trash</numerusform>
        </translation>
    </message>
    <message>
        <source>Ordner in den Papierkorb verschoben: %s</source>
        <comment>rs_ordner_papierkorb</comment>
        <translation>Folder moved to the trash: %s</translation>
    </message>
    <message numerus="yes">
        <source>%n Link nicht kopiert: das Ziel kann keine Links aufnehmen</source>
        <comment>rs_link_nicht_gehalten</comment>
        <translation>
            <numerusform>%n link not copied: the target cannot hold links</numerusform>
            <numerusform>%n links not copied: the target cannot hold links</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Links nicht kopiert: das Ziel kann keine Links aufnehmen</source>
        <comment>rs_links_nicht_gehalten</comment>
        <translation>
            <numerusform>%n link not copied: the target cannot hold links</numerusform>
            <numerusform>%n links not copied: the target cannot hold links</numerusform>
        </translation>
    </message>
    <message>
        <source>Link auf: %s</source>
        <comment>rs_link_auf</comment>
        <translation>Link to: %s</translation>
    </message>
    <message>
        <source>Link</source>
        <comment>rs_mark_link</comment>
        <translation>link</translation>
    </message>
    <message>
        <source>Der %s Ordner lässt sich nicht lesen: %s</source>
        <comment>rs_ordner_nicht_lesbar_weil</comment>
        <translation>The %s folder cannot be read: %s</translation>
    </message>
    <message>
        <source>Achtung: %d der %d Einträge dieser Seite kämen in den Papierkorb, mehr als die Hälfte. Fehlt ein Teil der anderen Seite (ein Datenträger nicht eingehängt)?</source>
        <comment>rs_mehr_als_die_haelfte</comment>
        <translation>Caution: %d of the %d entries of this side would go to the trash, more than half. Is part of the other side missing (a disk not mounted)?</translation>
    </message>
    <message>
        <source>Von diesem Ordnerpaar ist kein Lauf bekannt, der sich rückgängig machen ließe.</source>
        <comment>rs_kein_lauf</comment>
        <translation>No run of this folder pair that could be undone is known.</translation>
    </message>
    <message>
        <source>links</source>
        <comment>rs_links</comment>
        <translation>left</translation>
    </message>
    <message>
        <source>rechts</source>
        <comment>rs_rechts</comment>
        <translation>right</translation>
    </message>
    <message>
        <source>ordovin-sync nach %s</source>
        <comment>rs_lauf_sync</comment>
        <translation>ordovin-sync to the %s</translation>
    </message>
    <message>
        <source>kopieren nach %s</source>
        <comment>rs_lauf_kopieren</comment>
        <translation>copy to the %s</translation>
    </message>
    <message>
        <source>Löschen %s</source>
        <comment>rs_lauf_loeschen</comment>
        <translation>delete on the %s</translation>
    </message>
    <message>
        <source>Rückgängigmachen von Lauf %s, %s</source>
        <comment>rs_lauf_rueckgaengig</comment>
        <translation>undoing run %s, %s</translation>
    </message>
    <message>
        <source>Lauf %s vom %s: %s</source>
        <comment>rs_lauf</comment>
        <translation>Run %s of %s: %s</translation>
    </message>
    <message>
        <source>Letzten Lauf rückgängig machen?</source>
        <comment>rs_rueckgaengig_frage</comment>
        <translation>Undo the last run?</translation>
    </message>
    <message>
        <source>%s Einträge zurück aus dem Papierkorb, %s alte Versionen zurück, %s Einträge in den Papierkorb; jeder nur, wo er noch ist, wie der Lauf ihn ließ.</source>
        <comment>rs_rueckgaengig_umfang</comment>
        <translation>%s entries back from the trash, %s old versions back, %s entries to the trash; each only where it still is as the run left it.</translation>
    </message>
    <message>
        <source>Lauf %s rückgängig gemacht: %s Einträge</source>
        <comment>rs_rueckgaengig_gemacht</comment>
        <translation>Run %s undone: %s entries</translation>
    </message>
    <message>
        <source>, %s gelassen, wie sie sind</source>
        <comment>rs_rueckgaengig_gelassen</comment>
        <translation>, %s left as they are</translation>
    </message>
    <message>
        <source> (abgebrochen)</source>
        <comment>rs_rueckgaengig_abgebrochen</comment>
        <translation> (cancelled)</translation>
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
        <source>„%s“ enthält das Zeichen %s, das die Profil-Datei nicht aufnehmen kann.</source>
        <comment>err_unstorable_char</comment>
        <translation>“%s” contains the character %s, which the profile file cannot hold.</translation>
    </message>
    <message>
        <source>Die Datei ist unverändert aufbewahrt als:<byte value="xd"/>
%s</source>
        <comment>kept_copy</comment>
        <translation>The file is kept unchanged as:<byte value="xd"/>
%s</translation>
    </message>
    <message>
        <source>Die Datei wird nicht überschrieben, denn sie kann nicht aufbewahrt werden.</source>
        <comment>not_kept</comment>
        <translation>The file is not overwritten, because it cannot be kept.</translation>
    </message>
    <message>
        <source>Die Profil-Datei enthielt Daten, die nicht geladen waren. Sie sind unverändert aufbewahrt als:<byte value="xd"/>
%s</source>
        <comment>kept_at_save</comment>
        <translation>The profile file held data that had not been loaded. It is kept unchanged as:<byte value="xd"/>
%s</translation>
    </message>
    <message>
        <source>keine gewöhnliche Datei (ein Ordner, ein Gerät oder eine benannte Pipe)</source>
        <comment>err_not_regular</comment>
        <translation>not a regular file (a folder, a device or a named pipe)</translation>
    </message>
    <message>
        <source>größer als 64 MiB, zu groß für eine Profil-Datei</source>
        <comment>err_too_large</comment>
        <translation>larger than 64 MiB, too large for a profile file</translation>
    </message>
    <message>
        <source>mehr als %d Ebenen tief verschachtelt, zu tief für eine Profil-Datei</source>
        <comment>err_too_deep</comment>
        <translation>nested more than %d levels deep, too deep for a profile file</translation>
    </message>
    <message>
        <source>ein Element mit mehr als %d Attributen, zu viele für eine Profil-Datei</source>
        <comment>err_too_many_attributes</comment>
        <translation>an element with more than %d attributes, too many for a profile file</translation>
    </message>
    <message>
        <source>eigene Deklarationen im Dokumenttyp (&lt;!DOCTYPE … [ … ]&gt;), die eine Profil-Datei nicht hat</source>
        <comment>err_own_declarations</comment>
        <translation>declarations of its own in the document type (&lt;!DOCTYPE … [ … ]&gt;), which a profile file does not have</translation>
    </message>
    <message>
        <source>Der %s Pfad ist nicht absolut:</source>
        <comment>err_path_not_absolute</comment>
        <translation>The %s path is not absolute:</translation>
    </message>
</context>
<context>
    <name>runhistory</name>
    <message>
        <source>Einen Lauf %1 gibt es nicht.</source>
        <comment>no_such_run</comment>
        <translation>There is no run %1.</translation>
    </message>
    <message>
        <source>Lauf %1 läuft noch.</source>
        <comment>run_running</comment>
        <translation>Run %1 is still running.</translation>
    </message>
    <message>
        <source>Lauf %1 ist schon rückgängig gemacht (Lauf %2).</source>
        <comment>run_undone</comment>
        <translation>Run %1 is undone already (run %2).</translation>
    </message>
    <message>
        <source>Lauf %1 hat danach dieselben Einträge geändert (%2); erst ihn rückgängig machen.</source>
        <comment>later_run_touched</comment>
        <translation>Run %1 changed the same entries later (%2); undo it first.</translation>
    </message>
</context>
<context>
    <name>runjournal</name>
    <message>
        <source>Das Journal des Laufs ließ sich nicht schreiben, er lässt sich nicht ganz rückgängig machen: %1</source>
        <comment>journal_failed</comment>
        <translation>The journal of the run could not be written; the run cannot be undone whole: %1</translation>
    </message>
</context>
<context>
    <name>shellcopy</name>
    <message>
        <source>Ziel ist inzwischen vorhanden</source>
        <comment>target_appeared</comment>
        <translation>target exists by now</translation>
    </message>
    <message>
        <source>Ziel ist neuer als die Quelle</source>
        <comment>target_newer</comment>
        <translation>target is newer than the source</translation>
    </message>
    <message>
        <source>Ziel ist schreibgeschützt</source>
        <comment>target_read_only</comment>
        <translation>target is read-only</translation>
    </message>
    <message>
        <source>während des Kopierens geändert</source>
        <comment>source_changed</comment>
        <translation>changed while being copied</translation>
    </message>
    <message>
        <source>keine gewöhnliche Datei</source>
        <comment>not_regular</comment>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>mehrere Quellen für dasselbe Ziel %s</source>
        <comment>shared_target</comment>
        <translation>several sources for the same target %s</translation>
    </message>
    <message>
        <source>Ziel wurde nach dem Suchen geändert</source>
        <comment>target_changed</comment>
        <translation>target was changed after the search</translation>
    </message>
    <message>
        <source>im Ziel steht ein Link, wo ein Ordner sein muss</source>
        <comment>link_in_target</comment>
        <translation>there is a link in the target where a folder must be</translation>
    </message>
    <message>
        <source>Ziel liegt nicht im Zielordner</source>
        <comment>outside_target</comment>
        <translation>target does not lie in the target folder</translation>
    </message>
    <message>
        <source>der Zielordner ist nicht mehr der durchsuchte (Medium entfernt oder ersetzt?)</source>
        <comment>target_root_gone</comment>
        <translation>the target folder is no longer the one searched (medium removed or replaced?)</translation>
    </message>
    <message>
        <source>kein Papierkorb für die alte Version</source>
        <comment>no_trash_for_old_version</comment>
        <translation>no trash for the old version</translation>
    </message>
    <message>
        <source>alte Version nicht aufbewahrt: %s</source>
        <comment>old_version_not_kept</comment>
        <translation>old version not kept: %s</translation>
    </message>
    <message>
        <source>Das Kopierte ließ sich nicht auf den Datenträger schreiben</source>
        <comment>not_on_disk</comment>
        <translation>What was copied could not be written to the disk</translation>
    </message>
    <message>
        <source>in der Quelle steht ein Link, wo ein Ordner sein muss</source>
        <comment>link_in_source</comment>
        <translation>there is a link in the source where a folder must be</translation>
    </message>
    <message>
        <source>das Ziel kann keine Links aufnehmen</source>
        <comment>link_not_held</comment>
        <translation>the target cannot hold links</translation>
    </message>
</context>
<context>
    <name>shellprogress</name>
    <message>
        <source>Abbrechen</source>
        <comment>cancel</comment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Diese Dateien wurden nicht kopiert:</source>
        <comment>list_not_copied</comment>
        <translation>These files were not copied:</translation>
    </message>
    <message>
        <source>Diese Dateien wurden nicht in den Papierkorb verschoben:</source>
        <comment>list_not_trashed</comment>
        <translation>These files were not moved to the trash:</translation>
    </message>
    <message>
        <source>Geschwindigkeit wird gemessen …</source>
        <comment>rate_unknown</comment>
        <translation>Measuring the speed …</translation>
    </message>
    <message>
        <source>%s/s, noch etwa %s</source>
        <comment>rate_left</comment>
        <translation>%s/s, about %s left</translation>
    </message>
    <message>
        <source>%s Dateien/s, noch etwa %s</source>
        <comment>rate_files_left</comment>
        <translation>%s files/s, about %s left</translation>
    </message>
    <message numerus="yes">
        <source>Kopiere %d von %Ln Dateien (%s Bytes)</source>
        <comment>copying</comment>
        <translation>
            <numerusform>Copying %d of %Ln file (%s bytes)</numerusform>
            <numerusform>Copying %d of %Ln files (%s bytes)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Verschiebe %d von %Ln Dateien in den Papierkorb</source>
        <comment>trashing</comment>
        <translation>
            <numerusform>Moving %d of %Ln file to the trash</numerusform>
            <numerusform>Moving %d of %Ln files to the trash</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%d von %Ln Dateien wurden nicht kopiert.</source>
        <comment>not_copied_count</comment>
        <translation>
            <numerusform>%d of %Ln file was not copied.</numerusform>
            <numerusform>%d of %Ln files were not copied.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%d von %Ln Dateien wurden nicht in den Papierkorb verschoben.</source>
        <comment>not_trashed_count</comment>
        <translation>
            <numerusform>%d of %Ln file was not moved to the trash.</numerusform>
            <numerusform>%d of %Ln files were not moved to the trash.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Mache %d von %Ln Schritten rückgängig</source>
        <comment>undoing</comment>
        <translation>
            <numerusform>Undoing %d of %Ln step</numerusform>
            <numerusform>Undoing %d of %Ln steps</numerusform>
        </translation>
    </message>
    <message>
        <source>Diese Einträge blieben, wie sie sind:</source>
        <comment>not_undone</comment>
        <translation>These entries stayed as they are:</translation>
    </message>
    <message>
        <source>%d Einträge ließen sich nicht rückgängig machen.</source>
        <comment>not_undone_count</comment>
        <translation>%d entries could not be undone.</translation>
    </message>
</context>
<context>
    <name>shelltrash</name>
    <message>
        <source>kein Papierkorb für diesen Ort</source>
        <comment>no_trash</comment>
        <translation>no trash for this place</translation>
    </message>
</context>
<context>
    <name>shellundo</name>
    <message>
        <source>seit dem Lauf verändert</source>
        <comment>changed_since_run</comment>
        <translation>changed since the run</translation>
    </message>
    <message>
        <source>an seinem Platz steht jetzt etwas anderes</source>
        <comment>place_taken</comment>
        <translation>something else stands in its place now</translation>
    </message>
    <message>
        <source>nicht mehr im Papierkorb oder Versionsordner, wohin der Lauf es tat</source>
        <comment>kept_version_gone</comment>
        <translation>no longer in the trash or the versions folder where the run put it</translation>
    </message>
    <message>
        <source>der Lauf hat die alte Version nicht aufbewahrt</source>
        <comment>no_kept_version</comment>
        <translation>the run kept no old version</translation>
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
    <message>
        <source>... Dateien, die nach rechts kopiert werden</source>
        <comment>bbt_FindLinks.Hint</comment>
        <translation>... files to be copied to the right</translation>
    </message>
    <message>
        <source>... aller ausgewählten Dateien nach rechts</source>
        <comment>bbt_CopyLeftToRght.Hint</comment>
        <translation>... all selected files to the right</translation>
    </message>
    <message>
        <source>... aller ausgewählten Dateien nach links</source>
        <comment>bbt_CopyRghtToLeft.Hint</comment>
        <translation>... all selected files to the left</translation>
    </message>
    <message>
        <source>... Dateien, die nach links kopiert werden</source>
        <comment>bbt_FindRchts.Hint</comment>
        <translation>... files to be copied to the left</translation>
    </message>
    <message>
        <source>Ordner öffnen</source>
        <comment>mpuLDExpand.Caption</comment>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>Ordner schließen</source>
        <comment>mpuLDCollapse.Caption</comment>
        <translation>Close folder</translation>
    </message>
    <message>
        <source>Ordner öffnen</source>
        <comment>mpuRDExpand.Caption</comment>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>Ordner schließen</source>
        <comment>mpuRDCollapse.Caption</comment>
        <translation>Close folder</translation>
    </message>
    <message>
        <source>Ordner löschen</source>
        <comment>mpuLDDelete.Caption</comment>
        <translation>Delete folder</translation>
    </message>
    <message>
        <source>Ordner löschen</source>
        <comment>mpuRDDelete.Caption</comment>
        <translation>Delete folder</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <comment>mpuLFCopy.Caption</comment>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Löschen</source>
        <comment>mpuLFDelete.Caption</comment>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <comment>mpuRFCopy.Caption</comment>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Löschen</source>
        <comment>mpuRFDelete.Caption</comment>
        <translation>Delete</translation>
    </message>
    <message>
        <source>blau: nur hier</source>
        <comment>lab_LegendeBlau</comment>
        <translation>blue: only here</translation>
    </message>
    <message>
        <source>grün: neuer</source>
        <comment>lab_LegendeGruen</comment>
        <translation>green: newer</translation>
    </message>
    <message>
        <source>rot: älter</source>
        <comment>lab_LegendeRot</comment>
        <translation>red: older</translation>
    </message>
    <message>
        <source>grau: fehlt hier</source>
        <comment>lab_LegendeGrau</comment>
        <translation>grey: missing here</translation>
    </message>
    <message>
        <source>orange: gleiche Zeit, andere Größe</source>
        <comment>lab_LegendeOrange</comment>
        <translation>orange: same time, other size</translation>
    </message>
    <message>
        <source>blau: nur auf dieser Seite, grün: neuer als das Gegenstück, rot: älter als das Gegenstück, grau: fehlt auf dieser Seite, orange: gleiche Zeit, andere Größe (welche neuer ist, lässt sich nicht sagen). „suchen“ wählt die blauen und grünen Dateien.</source>
        <comment>pan_Legende.Hint</comment>
        <translation>blue: only on this side, green: newer than its counterpart, red: older than its counterpart, grey: missing on this side, orange: same time, other size (which one is newer cannot be told). “find” selects the blue and green files.</translation>
    </message>
    <message>
        <source>alte Versionen in den Papierkorb</source>
        <comment>cb_KeepVersions.Caption</comment>
        <translation>keep old versions in the trash</translation>
    </message>
    <message>
        <source>Eine Datei, die beim Kopieren ersetzt wird, kommt vorher in den Papierkorb ihres Laufwerks; dort lässt sie sich wiederherstellen.</source>
        <comment>cb_KeepVersions.Hint</comment>
        <translation>A file that a copy replaces goes to the trash of its drive first; it can be restored from there.</translation>
    </message>
    <message>
        <source>Alles nur links Vorhandene auswählen</source>
        <comment>mpuLDNurHier.Caption</comment>
        <translation>Select everything only on the left</translation>
    </message>
    <message>
        <source>Alles nur links Vorhandene auswählen</source>
        <comment>mpuLFNurHier.Caption</comment>
        <translation>Select everything only on the left</translation>
    </message>
    <message>
        <source>Alles nur rechts Vorhandene auswählen</source>
        <comment>mpuRDNurHier.Caption</comment>
        <translation>Select everything only on the right</translation>
    </message>
    <message>
        <source>Alles nur rechts Vorhandene auswählen</source>
        <comment>mpuRFNurHier.Caption</comment>
        <translation>Select everything only on the right</translation>
    </message>
    <message>
        <source>Meldungen des Laufs:</source>
        <comment>LastRunLog.Lead</comment>
        <translation>Messages of the run:</translation>
    </message>
    <message>
        <source>Protokoll</source>
        <comment>lab_LastRunLog.Caption</comment>
        <translation>Log</translation>
    </message>
    <message>
        <source>Letzter Lauf ohne Fenster, %s: %s</source>
        <comment>lab_LastRun.Caption</comment>
        <translation>Last run without a window, %s: %s</translation>
    </message>
    <message>
        <source>Letzten Lauf rückgängig machen</source>
        <comment>bbt_Undo.Caption</comment>
        <translation>Undo the last run</translation>
    </message>
    <message>
        <source>Kein Lauf dieses Ordnerpaars, der sich rückgängig machen ließe.</source>
        <comment>bbt_Undo.None</comment>
        <translation>No run of this folder pair that could be undone.</translation>
    </message>
</context>
</TS>
