<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AboutText</name>
    <message>
        <source>Keys of the viewer:</source>
        <translation>Tasten des Betrachters:</translation>
    </message>
    <message>
        <source>   Alt+Home, Alt+Left, Alt+Right, Alt+End: first, previous, next, last set</source>
        <translation>   Alt+Pos1, Alt+Links, Alt+Rechts, Alt+Ende: erster, vorheriger, nächster, letzter Satz</translation>
    </message>
    <message>
        <source>   Ctrl+F: Find Set, the cursor in the list&apos;s filter</source>
        <translation>   Strg+F: Satz finden, der Cursor im Filter der Liste</translation>
    </message>
    <message>
        <source>   Ctrl+C: copy the chosen cells;  Ctrl+Shift+C: copy the whole set</source>
        <translation>   Strg+C: die gewählten Zellen kopieren;  Strg+Umschalt+C: den ganzen Satz kopieren</translation>
    </message>
    <message>
        <source>   Ctrl+E: Export;  Ctrl+P: Print;  Ctrl+S: Save</source>
        <translation>   Strg+E: Exportieren;  Strg+P: Drucken;  Strg+S: Speichern</translation>
    </message>
    <message>
        <source>   F1: help on the pane in use;  Esc: close the viewer (the results stay)</source>
        <translation>   F1: Hilfe zum benutzten Bereich;  Esc: den Betrachter schließen (die Ergebnisse bleiben)</translation>
    </message>
    <message>
        <source>KVOR Database of Dose Coefficients: Workers and Members of the Public</source>
        <translation>KVOR-Datenbank der Dosiskoeffizienten: beruflich exponierte Personen und Einzelpersonen der Bevölkerung</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>Copyright (c) KVOR Dosimetry Group. All rights reserved.</source>
        <translation>Copyright (c) KVOR Dosimetry Group. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>   Ctrl+O: open a results file kept from an earlier run (or drop it on the window)</source>
        <translation>   Strg+O: eine Ergebnisdatei eines früheren Laufs öffnen (oder sie auf das Fenster ziehen)</translation>
    </message>
</context>
<context>
    <name>AppFolderText</name>
    <message>
        <source>The link %1 to %2 could not be made: %3.</source>
        <translation>Die Verknüpfung %1 auf %2 konnte nicht angelegt werden: %3.</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>es ist kein Ordner</translation>
    </message>
    <message>
        <source>a file of that name is in the way</source>
        <translation>eine Datei dieses Namens steht im Weg</translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden: %2.</translation>
    </message>
    <message>
        <source>The link %1 could not be renewed: %2.</source>
        <translation>Die Verknüpfung %1 konnte nicht erneuert werden: %2.</translation>
    </message>
    <message>
        <source>The link %1 pointed to %2, which does not exist.</source>
        <translation>Die Verknüpfung %1 zeigte auf %2, das es nicht gibt.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be written: %2.</source>
        <translation>In den Ordner %1 kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>KVORDOSE works in its own folder %1, which cannot be written: batches cannot be stored and runs cannot be made.</source>
        <translation>KVORDOSE arbeitet in seinem eigenen Ordner %1, in den nicht geschrieben werden kann: Stapel können nicht gespeichert und Berechnungen nicht ausgeführt werden.</translation>
    </message>
</context>
<context>
    <name>BatchModel</name>
    <message>
        <source>%1 of %2 cells hold values</source>
        <translation>%1 von %2 Zellen enthalten Werte</translation>
    </message>
</context>
<context>
    <name>CatalogueTableModel</name>
    <message>
        <source>Element</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Half-life</source>
        <translation>Halbwertszeit</translation>
    </message>
</context>
<context>
    <name>ChartResults</name>
    <message>
        <source>Organs</source>
        <translation>Organe</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Compare sets</source>
        <translation>Sätze vergleichen</translation>
    </message>
    <message>
        <source>Organs: one period across the organs. Time: the selected rows across the periods. Compare sets: the sets selected in the list of sets.</source>
        <translation>Organe: ein Zeitraum über die Organe. Zeit: die gewählten Zeilen über die Zeiträume. Sätze vergleichen: die in der Liste der Sätze gewählten Sätze.</translation>
    </message>
    <message>
        <source>Order of the set</source>
        <translation>Reihenfolge des Satzes</translation>
    </message>
    <message>
        <source>Largest first</source>
        <translation>Größte zuerst</translation>
    </message>
    <message>
        <source>Order of the organs</source>
        <translation>Reihenfolge der Organe</translation>
    </message>
    <message>
        <source>Copy Chart</source>
        <translation>Diagramm kopieren</translation>
    </message>
    <message>
        <source>Save Chart...</source>
        <translation>Diagramm speichern...</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <source>&amp;Chart:</source>
        <translation>D&amp;iagramm:</translation>
    </message>
    <message>
        <source>the picture could not be made</source>
        <translation>das Bild konnte nicht erzeugt werden</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>SVG drawing (*.svg)</source>
        <translation>SVG-Zeichnung (*.svg)</translation>
    </message>
    <message>
        <source>Save Chart</source>
        <translation>Diagramm speichern</translation>
    </message>
    <message>
        <source>The chart could not be saved to %1.</source>
        <translation>Das Diagramm konnte nicht als %1 gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>ChartText</name>
    <message>
        <source>Dose coefficient</source>
        <translation>Dosiskoeffizient</translation>
    </message>
    <message>
        <source>%1 zero or negative %2 cannot be shown on the logarithmic axis.</source>
        <translation>%1 %2 null oder negativ, auf der logarithmischen Achse nicht darstellbar.</translation>
    </message>
    <message>
        <source>%1 %2 beyond 1E-300 to 1E+300 left out.</source>
        <translation>%1 %2 außerhalb von 1E-300 bis 1E+300 ausgelassen.</translation>
    </message>
    <message>
        <source>no value</source>
        <translation>kein Wert</translation>
    </message>
    <message>
        <source>Column %1</source>
        <translation>Spalte %1</translation>
    </message>
    <message>
        <source>Set %1</source>
        <translation>Satz %1</translation>
    </message>
    <message>
        <source>AMAD </source>
        <translation>AMAD </translation>
    </message>
    <message>
        <source>Type </source>
        <translation>Typ </translation>
    </message>
    <message>
        <source>The first %1 of the %2 chosen sets are drawn; %3 are left out.</source>
        <translation>Die ersten %1 der %2 gewählten Sätze sind gezeichnet; %3 sind ausgelassen.</translation>
    </message>
    <message>
        <source>This set has no value columns, so there is nothing to draw.</source>
        <translation>Dieser Satz hat keine Wertespalten, daher gibt es nichts zu zeichnen.</translation>
    </message>
    <message>
        <source>This set holds no values, so there is nothing to draw.</source>
        <translation>Dieser Satz enthält keine Werte, daher gibt es nichts zu zeichnen.</translation>
    </message>
    <message>
        <source>Organs and tissues</source>
        <translation>Organe und Gewebe</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>The column &quot;%1&quot; holds no value that can be drawn. Choose another column in the table.</source>
        <translation>Die Spalte „%1“ enthält keinen Wert, der gezeichnet werden kann. Wählen Sie eine andere Spalte der Tabelle.</translation>
    </message>
    <message>
        <source>Integration period</source>
        <translation>Integrationszeitraum</translation>
    </message>
    <message>
        <source>This set has no rows, so there is nothing to draw.</source>
        <translation>Dieser Satz hat keine Zeilen, daher gibt es nichts zu zeichnen.</translation>
    </message>
    <message>
        <source> Periods without a value are left as gaps.</source>
        <translation> Zeiträume ohne Wert bleiben Lücken.</translation>
    </message>
    <message>
        <source>Choose two or more sets in the list of sets to compare them.</source>
        <translation>Wählen Sie zwei oder mehr Sätze in der Liste der Sätze, um sie zu vergleichen.</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Satz</translation>
    </message>
    <message>
        <source>Set %1: %2</source>
        <translation>Satz %1: %2</translation>
    </message>
    <message>
        <source>The sets name different units: %1.</source>
        <translation>Die Sätze nennen verschiedene Einheiten: %1.</translation>
    </message>
    <message>
        <source>None of the chosen sets holds a value of &quot;%1&quot; that can be drawn.</source>
        <translation>Keiner der gewählten Sätze enthält einen Wert von „%1“, der gezeichnet werden kann.</translation>
    </message>
    <message>
        <source>Bar chart across the organs and tissues</source>
        <translation>Balkendiagramm über die Organe und Gewebe</translation>
    </message>
    <message>
        <source>Line chart across the integration periods</source>
        <translation>Liniendiagramm über die Integrationszeiträume</translation>
    </message>
    <message>
        <source>Bar chart comparing sets</source>
        <translation>Balkendiagramm im Vergleich der Sätze</translation>
    </message>
    <message>
        <source>Values on a logarithmic axis</source>
        <translation>Werte auf logarithmischer Achse</translation>
    </message>
    <message>
        <source>Values in %1 on a logarithmic axis</source>
        <translation>Werte in %1 auf logarithmischer Achse</translation>
    </message>
    <message>
        <source>%1: no value</source>
        <translation>%1: kein Wert</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1, largest: %2</source>
        <translation>%1, größte: %2</translation>
    </message>
</context>
<context>
    <name>EngineDataText</name>
    <message>
        <source>No description of the engine and its data: %1 is missing.</source>
        <translation>Keine Beschreibung der Rechenmaschine und ihrer Daten: %1 fehlt.</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>The description of the engine and its data, %1, could not be read: %2.</source>
        <translation>Die Beschreibung der Rechenmaschine und ihrer Daten, %1, konnte nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The description of the engine and its data, %1, is not one: it is %2 bytes long.</source>
        <translation>Die Beschreibung der Rechenmaschine und ihrer Daten, %1, ist keine: sie ist %2 Byte lang.</translation>
    </message>
    <message>
        <source>The description of the engine and its data, %1, is garbled: line %2 is not a plain key=value line.</source>
        <translation>Die Beschreibung der Rechenmaschine und ihrer Daten, %1, ist verstümmelt: Zeile %2 ist keine einfache Zeile Schlüssel=Wert.</translation>
    </message>
    <message>
        <source>not stated</source>
        <translation>nicht angegeben</translation>
    </message>
    <message>
        <source>Engine: </source>
        <translation>Rechenmaschine: </translation>
    </message>
    <message>
        <source>Data: </source>
        <translation>Daten: </translation>
    </message>
    <message>
        <source> rows</source>
        <translation> Zeilen</translation>
    </message>
    <message>
        <source>Source: </source>
        <translation>Quelle: </translation>
    </message>
    <message>
        <source>Decay chain marks: </source>
        <translation>Zerfallsketten-Markierungen: </translation>
    </message>
    <message>
        <source>Program version %1</source>
        <translation>Programmversion %1</translation>
    </message>
</context>
<context>
    <name>EngineRunningDialog</name>
    <message>
        <source>Running the Dose Engine</source>
        <translation>Die Dosis-Rechenmaschine läuft</translation>
    </message>
    <message>
        <source>The dose engine is running...</source>
        <translation>Die Dosis-Rechenmaschine rechnet...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ExportDialog</name>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Sets</source>
        <translation>Sätze</translation>
    </message>
    <message>
        <source>&amp;Current set</source>
        <translation>&amp;Aktueller Satz</translation>
    </message>
    <message>
        <source>Only the set the viewer shows</source>
        <translation>Nur der Satz, den der Betrachter zeigt</translation>
    </message>
    <message>
        <source>&amp;All sets</source>
        <translation>A&amp;lle Sätze</translation>
    </message>
    <message>
        <source>Every set of the results file</source>
        <translation>Jeder Satz der Ergebnisdatei</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>One &amp;row per organ</source>
        <translation>Eine &amp;Zeile je Organ</translation>
    </message>
    <message>
        <source>A row for each organ of each set, a column for each period, as the viewer shows it</source>
        <translation>Eine Zeile für jedes Organ jedes Satzes, eine Spalte für jeden Zeitraum, wie der Betrachter es zeigt</translation>
    </message>
    <message>
        <source>One &amp;value per row</source>
        <translation>Ein &amp;Wert je Zeile</translation>
    </message>
    <message>
        <source>Set, the set&apos;s fields, Organ, Period, Value, Unit, Source: the long form that pivot tables, pandas and R take</source>
        <translation>Satz, die Felder des Satzes, Organ, Zeitraum, Wert, Einheit, Quelle: die lange Form, die Pivot-Tabellen, pandas und R lesen</translation>
    </message>
    <message>
        <source>&amp;File:</source>
        <translation>&amp;Datei:</translation>
    </message>
    <message>
        <source>&amp;Browse…</source>
        <translation>Durch&amp;suchen…</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
</context>
<context>
    <name>FilesText</name>
    <message>
        <source>the file was not written completely</source>
        <translation>die Datei wurde nicht vollständig geschrieben</translation>
    </message>
    <message>
        <source>no file name was given</source>
        <translation>es wurde kein Dateiname angegeben</translation>
    </message>
    <message>
        <source>the name holds a control character</source>
        <translation>der Name enthält ein Steuerzeichen</translation>
    </message>
</context>
<context>
    <name>HelpWindowText</name>
    <message>
        <source>&amp;General Info</source>
        <translation>&amp;Allgemeine Informationen</translation>
    </message>
    <message>
        <source>&amp;KVOR 31</source>
        <translation>&amp;KVOR 31</translation>
    </message>
    <message>
        <source>K&amp;VOR 47</source>
        <translation>K&amp;VOR 47</translation>
    </message>
    <message>
        <source>&amp;Biokinetics</source>
        <translation>&amp;Biokinetik</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Instructions</source>
        <translation>&amp;Anleitung</translation>
    </message>
    <message>
        <source>&amp;What is new</source>
        <translation>&amp;Neuigkeiten</translation>
    </message>
    <message>
        <source>&amp;Licence</source>
        <translation>&amp;Lizenz</translation>
    </message>
    <message>
        <source>&amp;Contact information</source>
        <translation>&amp;Kontakt</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>There was a problem printing to your printer.</source>
        <translation>Beim Drucken auf Ihrem Drucker ist ein Problem aufgetreten.</translation>
    </message>
</context>
<context>
    <name>InfoWindowText</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Show information at start up</source>
        <translation>Informationen beim &amp;Start anzeigen</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>Anleitung</translation>
    </message>
    <message>
        <source>How to use KVORDOSE</source>
        <translation>So benutzen Sie KVORDOSE</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Print/Save Coefficients</source>
        <translation>Koeffizienten drucken/speichern</translation>
    </message>
    <message>
        <source>Licence Agreement</source>
        <translation>Lizenzvereinbarung</translation>
    </message>
    <message>
        <source>Contact Information</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>Enquiries should be sent to:</source>
        <translation>Anfragen richten Sie bitte an:</translation>
    </message>
    <message>
        <source>What is New</source>
        <translation>Neuigkeiten</translation>
    </message>
    <message>
        <source>The KVOR Database of Dose Coefficients</source>
        <translation>Die KVOR-Datenbank der Dosiskoeffizienten</translation>
    </message>
    <message>
        <source>About this database</source>
        <translation>Über diese Datenbank</translation>
    </message>
</context>
<context>
    <name>JobProgressText</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>LauncherText</name>
    <message>
        <source>Error opening help file.</source>
        <translation>Fehler beim Öffnen der Hilfedatei.</translation>
    </message>
</context>
<context>
    <name>LineWords</name>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>entry %1</source>
        <translation>Eintrag %1</translation>
    </message>
    <message>
        <source>members of the public (no age chosen)</source>
        <translation>Einzelpersonen der Bevölkerung (kein Alter gewählt)</translation>
    </message>
    <message>
        <source>members of the public aged </source>
        <translation>Einzelpersonen der Bevölkerung im Alter von </translation>
    </message>
    <message>
        <source>adult worker and </source>
        <translation>erwachsene beruflich exponierte Person und </translation>
    </message>
    <message>
        <source>adult worker</source>
        <translation>erwachsene beruflich exponierte Person</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>inhalation, all ten aerosol sizes</source>
        <translation>Inhalation, alle zehn Aerosolgrößen</translation>
    </message>
    <message>
        <source>inhalation, aerosol size (AMAD) </source>
        <translation>Inhalation, Aerosolgröße (AMAD) </translation>
    </message>
    <message>
        <source> microns</source>
        <translation> µm</translation>
    </message>
    <message>
        <source>ingestion</source>
        <translation>Ingestion</translation>
    </message>
    <message>
        <source>A command line of a form this program does not write:
</source>
        <translation>Eine Befehlszeile einer Form, die dieses Programm nicht schreibt:
</translation>
    </message>
    <message>
        <source>Nuclide: </source>
        <translation>Nuklid: </translation>
    </message>
    <message>
        <source>Subjects: </source>
        <translation>Personen: </translation>
    </message>
    <message>
        <source>Routes: </source>
        <translation>Aufnahmepfade: </translation>
    </message>
    <message>
        <source>Periods: all ten integration periods</source>
        <translation>Zeiträume: alle zehn Integrationszeiträume</translation>
    </message>
    <message>
        <source>Periods: five (to 7 d, 30 d, 1 y, 10 y and to age 70 y)</source>
        <translation>Zeiträume: fünf (bis 7 d, 30 d, 1 a, 10 a und bis zum Alter von 70 a)</translation>
    </message>
    <message>
        <source>Periods: </source>
        <translation>Zeiträume: </translation>
    </message>
    <message>
        <source>Organs: the standard set of organs and tissues</source>
        <translation>Organe: der Standardsatz der Organe und Gewebe</translation>
    </message>
    <message>
        <source>Organs: the organs and tissues with tissue weighting factors</source>
        <translation>Organe: die Organe und Gewebe mit Gewebe-Wichtungsfaktoren</translation>
    </message>
    <message>
        <source>Organs: </source>
        <translation>Organe: </translation>
    </message>
    <message>
        <source>Unit: sievert (Sv)</source>
        <translation>Einheit: Sievert (Sv)</translation>
    </message>
    <message>
        <source>Unit: gray (Gy)</source>
        <translation>Einheit: Gray (Gy)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>KVOR Database of Dose Coefficients: Workers and Members of the Public</source>
        <translation>KVOR-Datenbank der Dosiskoeffizienten: beruflich exponierte Personen und Einzelpersonen der Bevölkerung</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Laden</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>L&amp;öschen</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Ausführen</translation>
    </message>
    <message>
        <source>&amp;Clear Batch...</source>
        <translation>Stapel lee&amp;ren...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>INTAKE</source>
        <translation>AUFNAHME</translation>
    </message>
    <message>
        <source>Radionuclides</source>
        <translation>Radionuklide</translation>
    </message>
    <message>
        <source>Radionuclide  (eg Co-60):</source>
        <translation>Radionuklid  (z. B. Co-60):</translation>
    </message>
    <message>
        <source>Doubleclick to select a radionuclide</source>
        <translation>Doppelklick wählt ein Radionuklid</translation>
    </message>
    <message>
        <source>Subject(s)</source>
        <translation>Person(en)</translation>
    </message>
    <message>
        <source>Adult Worker</source>
        <translation>Erwachsene beruflich exponierte Person</translation>
    </message>
    <message>
        <source>Public</source>
        <translation>Bevölkerung</translation>
    </message>
    <message>
        <source>Ages at intake:</source>
        <translation>Alter bei Aufnahme:</translation>
    </message>
    <message>
        <source>Click to toggle &apos;select/deselect&apos; the ages.</source>
        <translation>Klicken wählt ein Alter oder hebt die Wahl auf.</translation>
    </message>
    <message>
        <source>Intake Route(s)</source>
        <translation>Aufnahmepfad(e)</translation>
    </message>
    <message>
        <source>Inhalation</source>
        <translation>Inhalation</translation>
    </message>
    <message>
        <source>Ingestion</source>
        <translation>Ingestion</translation>
    </message>
    <message>
        <source>Aerosol size (AMAD):</source>
        <translation>Aerosolgröße (AMAD):</translation>
    </message>
    <message>
        <source>See General Info Help for the relationship to AMTD.</source>
        <translation>Zum Zusammenhang mit dem AMTD siehe die Hilfe „Allgemeine Informationen“.</translation>
    </message>
    <message>
        <source>Click to toggle &apos;select/deselect&apos; the AMADs.</source>
        <translation>Klicken wählt einen AMAD oder hebt die Wahl auf.</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>AUSGABE</translation>
    </message>
    <message>
        <source>Number of Periods</source>
        <translation>Anzahl der Zeiträume</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>All ten integration periods.</source>
        <translation>Alle zehn Integrationszeiträume.</translation>
    </message>
    <message>
        <source>Five</source>
        <translation>Fünf</translation>
    </message>
    <message>
        <source>Five periods of integration: to 7 d, 30 d, 1 y, 10 y and to age 70 y.</source>
        <translation>Fünf Integrationszeiträume: bis 7 d, 30 d, 1 a, 10 a und bis zum Alter von 70 a.</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>User select integration periods of interest.</source>
        <translation>Vom Benutzer gewählte Integrationszeiträume.</translation>
    </message>
    <message>
        <source>Click to toggle &apos;select/deselect&apos; the integration periods</source>
        <translation>Klicken wählt einen Integrationszeitraum oder hebt die Wahl auf</translation>
    </message>
    <message>
        <source>Integration periods</source>
        <translation>Integrationszeiträume</translation>
    </message>
    <message>
        <source>Organs / Tissues</source>
        <translation>Organe / Gewebe</translation>
    </message>
    <message>
        <source>Standard set of organs/tissues. </source>
        <translation>Standardsatz der Organe/Gewebe. </translation>
    </message>
    <message>
        <source>with wT</source>
        <translation>mit wT</translation>
    </message>
    <message>
        <source>Organ/tissues with tissue weighting factors.</source>
        <translation>Organe/Gewebe mit Gewebe-Wichtungsfaktoren.</translation>
    </message>
    <message>
        <source>User selected organs/tissues of interest.</source>
        <translation>Vom Benutzer gewählte Organe/Gewebe.</translation>
    </message>
    <message>
        <source>Click to toggle &apos;select/deselect&apos; the organs/tissues.</source>
        <translation>Klicken wählt ein Organ/Gewebe oder hebt die Wahl auf.</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Einheiten</translation>
    </message>
    <message>
        <source>Sievert(Sv)</source>
        <translation>Sievert (Sv)</translation>
    </message>
    <message>
        <source>Gray (Gy)</source>
        <translation>Gray (Gy)</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Load a stored batch (replaces the lines below)</source>
        <translation>Einen gespeicherten Stapel laden (ersetzt die Zeilen darunter)</translation>
    </message>
    <message>
        <source>Store the lines below as a named batch</source>
        <translation>Die Zeilen darunter als benannten Stapel speichern</translation>
    </message>
    <message>
        <source>Delete a stored batch</source>
        <translation>Einen gespeicherten Stapel löschen</translation>
    </message>
    <message>
        <source>Add the composed request as a line of the batch</source>
        <translation>Die zusammengestellte Anfrage als Zeile des Stapels hinzufügen</translation>
    </message>
    <message>
        <source>Remove the chosen lines of the batch (Del)</source>
        <translation>Die gewählten Zeilen des Stapels entfernen (Entf)</translation>
    </message>
    <message>
        <source>Remove every line of the batch</source>
        <translation>Alle Zeilen des Stapels entfernen</translation>
    </message>
    <message>
        <source>Batch File:</source>
        <translation>Stapeldatei:</translation>
    </message>
    <message>
        <source>Command Line: </source>
        <translation>Befehlszeile: </translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Status :</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Run the batch through the dose engine (Ctrl+R)</source>
        <translation>Den Stapel mit der Dosis-Rechenmaschine berechnen (Strg+R)</translation>
    </message>
    <message>
        <source>Not in the catalogue</source>
        <translation>Nicht im Katalog</translation>
    </message>
    <message>
        <source>Remove the 1 line of the batch?</source>
        <translation>Die eine Zeile des Stapels entfernen?</translation>
    </message>
    <message>
        <source>Remove all %1 lines of the batch?</source>
        <translation>Alle %1 Zeilen des Stapels entfernen?</translation>
    </message>
    <message>
        <source>Clear Batch</source>
        <translation>Stapel leeren</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>PrintingText</name>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>Sets</source>
        <translation>Sätze</translation>
    </message>
    <message>
        <source>Current set</source>
        <translation>Aktueller Satz</translation>
    </message>
    <message>
        <source>Sets chosen in the list</source>
        <translation>In der Liste gewählte Sätze</translation>
    </message>
    <message>
        <source>All sets</source>
        <translation>Alle Sätze</translation>
    </message>
    <message>
        <source>Printing…</source>
        <translation>Drucken…</translation>
    </message>
</context>
<context>
    <name>ReportText</name>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>Dose coefficients report</source>
        <translation>Bericht über Dosiskoeffizienten</translation>
    </message>
    <message>
        <source>Made %1</source>
        <translation>Erstellt %1</translation>
    </message>
    <message>
        <source>Results file: %1</source>
        <translation>Ergebnisdatei: %1</translation>
    </message>
    <message>
        <source>ALI and DAC from an annual dose limit of %1 Sv</source>
        <translation>ALI und DAC aus einem Jahresdosisgrenzwert von %1 Sv</translation>
    </message>
    <message>
        <source>Result set %1</source>
        <translation>Ergebnissatz %1</translation>
    </message>
    <message>
        <source>Intake: %1</source>
        <translation>Aufnahme: %1</translation>
    </message>
    <message>
        <source>Intakes and their committed doses</source>
        <translation>Aufnahmen und ihre Folgedosen</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Satz</translation>
    </message>
    <message>
        <source>Request</source>
        <translation>Anfrage</translation>
    </message>
    <message>
        <source>Intake</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Committed effective dose (%1)</source>
        <translation>Effektive Folgedosis (%1)</translation>
    </message>
    <message>
        <source>Totals (%1):</source>
        <translation>Summen (%1):</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>Quellen</translation>
    </message>
</context>
<context>
    <name>ReportWriting</name>
    <message>
        <source>The report could not be written.</source>
        <translation>Der Bericht konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Dose coefficients report</source>
        <translation>Bericht über Dosiskoeffizienten</translation>
    </message>
    <message>
        <source>the PDF could not be started</source>
        <translation>das PDF konnte nicht begonnen werden</translation>
    </message>
</context>
<context>
    <name>RequestModel</name>
    <message>
        <source>No request of this batch can hold a value: the table holds none for its nuclides, subjects, routes, sizes, periods and organs. The marked entries of the lists show where values are.</source>
        <translation>Keine Anfrage dieses Stapels kann einen Wert enthalten: Die Tabelle enthält keinen für ihre Nuklide, Personengruppen, Aufnahmepfade, Größen, Zeiträume und Organe. Die markierten Einträge der Listen zeigen, wo Werte vorliegen.</translation>
    </message>
</context>
<context>
    <name>ResultSetListModel</name>
    <message>
        <source>Set</source>
        <translation>Satz</translation>
    </message>
    <message>
        <source>Number of the set in the results file</source>
        <translation>Nummer des Satzes in der Ergebnisdatei</translation>
    </message>
    <message>
        <source>Effective dose</source>
        <translation>Effektive Dosis</translation>
    </message>
    <message>
        <source>Effective dose of the last period holding a value</source>
        <translation>Effektive Dosis des letzten Zeitraums mit einem Wert</translation>
    </message>
</context>
<context>
    <name>ResultViewerWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>&amp;Exportieren…</translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation>&amp;Drucken…</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy with set</source>
        <translation>Mit Satz kopieren</translation>
    </message>
    <message>
        <source>Copy the chosen cells with the set&apos;s fields above them</source>
        <translation>Die gewählten Zellen mit den Feldern des Satzes darüber kopieren</translation>
    </message>
    <message>
        <source>Copy &amp;Set</source>
        <translation>&amp;Satz kopieren</translation>
    </message>
    <message>
        <source>&amp;Find Set…</source>
        <translation>Satz &amp;finden…</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Hide Periods and Organs Without Values</source>
        <translation>Zeiträume und Organe ohne Werte &amp;ausblenden</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;Gehe zu</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Print and Save Instructions</source>
        <translation>Anleitung zum &amp;Drucken und Speichern</translation>
    </message>
    <message>
        <source>&amp;Help on This Pane</source>
        <translation>&amp;Hilfe zu diesem Bereich</translation>
    </message>
    <message>
        <source>&amp;First Set</source>
        <translation>&amp;Erster Satz</translation>
    </message>
    <message>
        <source>&amp;Previous Set</source>
        <translation>&amp;Vorheriger Satz</translation>
    </message>
    <message>
        <source>&amp;Next Set</source>
        <translation>&amp;Nächster Satz</translation>
    </message>
    <message>
        <source>&amp;Last Set</source>
        <translation>&amp;Letzter Satz</translation>
    </message>
    <message>
        <source>First set</source>
        <translation>Erster Satz</translation>
    </message>
    <message>
        <source>Previous set</source>
        <translation>Vorheriger Satz</translation>
    </message>
    <message>
        <source>Next set</source>
        <translation>Nächster Satz</translation>
    </message>
    <message>
        <source>Last set</source>
        <translation>Letzter Satz</translation>
    </message>
    <message>
        <source>No Data Available</source>
        <translation>Keine Daten vorhanden</translation>
    </message>
    <message>
        <source>The data requested may not be in the database</source>
        <translation>Die angefragten Daten sind möglicherweise nicht in der Datenbank</translation>
    </message>
    <message>
        <source>Values of the set</source>
        <translation>Werte des Satzes</translation>
    </message>
    <message>
        <source>Result x of y</source>
        <translation>Ergebnis x von y</translation>
    </message>
    <message>
        <source>First set (Alt+Home)</source>
        <translation>Erster Satz (Alt+Pos1)</translation>
    </message>
    <message>
        <source>Previous set (Alt+Left)</source>
        <translation>Vorheriger Satz (Alt+Links)</translation>
    </message>
    <message>
        <source>Next set (Alt+Right)</source>
        <translation>Nächster Satz (Alt+Rechts)</translation>
    </message>
    <message>
        <source>Last set (Alt+End)</source>
        <translation>Letzter Satz (Alt+Ende)</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Find Set</source>
        <translation>Satz finden</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <source>Print the results file (Ctrl+P)</source>
        <translation>Die Ergebnisdatei drucken (Strg+P)</translation>
    </message>
    <message>
        <source>Save a copy of the results file (Ctrl+S)</source>
        <translation>Eine Kopie der Ergebnisdatei speichern (Strg+S)</translation>
    </message>
    <message>
        <source>List all sets to find one</source>
        <translation>Alle Sätze auflisten, um einen zu finden</translation>
    </message>
    <message>
        <source>Show the set as a chart beside the table</source>
        <translation>Den Satz als Diagramm neben der Tabelle zeigen</translation>
    </message>
    <message>
        <source>Values</source>
        <translation>Werte</translation>
    </message>
    <message>
        <source>&amp;Units:</source>
        <translation>&amp;Einheit:</translation>
    </message>
    <message>
        <source>The unit the coefficients of every set are shown, copied and exported in; the first is the results file&apos;s own, whose values it keeps as the engine wrote them</source>
        <translation>Die Einheit, in der die Koeffizienten jedes Satzes gezeigt, kopiert und exportiert werden; die erste ist die der Ergebnisdatei, deren Werte sie so lässt, wie die Rechenmaschine sie schrieb</translation>
    </message>
    <message>
        <source>&amp;Intake:</source>
        <translation>A&amp;ufnahme:</translation>
    </message>
    <message>
        <source>activity</source>
        <translation>Aktivität</translation>
    </message>
    <message>
        <source>An intake (for example 10 kBq): its committed dose per organ and effective stands in a column beside the coefficients; empty: no column</source>
        <translation>Eine Aufnahme (zum Beispiel 10 kBq): ihre Folgedosis je Organ und ihre effektive Folgedosis stehen in einer Spalte neben den Koeffizienten; leer: keine Spalte</translation>
    </message>
    <message>
        <source>The unit of the intake&apos;s activity</source>
        <translation>Die Einheit der Aktivität der Aufnahme</translation>
    </message>
    <message>
        <source>&amp;Dose in:</source>
        <translation>Do&amp;sis in:</translation>
    </message>
    <message>
        <source>The unit of the committed doses of the intake</source>
        <translation>Die Einheit der Folgedosen der Aufnahme</translation>
    </message>
    <message>
        <source>%1 - Viewer</source>
        <translation>%1 – Betrachter</translation>
    </message>
    <message>
        <source>ALI %1 Bq (%2 %3)</source>
        <translation>ALI %1 Bq (%2 %3)</translation>
    </message>
    <message>
        <source>DAC %1 Bq/m³</source>
        <translation>DAC %1 Bq/m³</translation>
    </message>
    <message>
        <source>Dose Coefficients (Sv/Bq) - Viewer</source>
        <translation>Dosiskoeffizienten (Sv/Bq) – Betrachter</translation>
    </message>
    <message>
        <source>The &amp;Viewer</source>
        <translation>Der &amp;Betrachter</translation>
    </message>
    <message>
        <source>&amp;Finding Sets</source>
        <translation>Sätze &amp;finden</translation>
    </message>
    <message>
        <source>&amp;Charts</source>
        <translation>Dia&amp;gramme</translation>
    </message>
    <message>
        <source>Copy and &amp;Export</source>
        <translation>Kopieren und &amp;Exportieren</translation>
    </message>
    <message>
        <source>P&amp;rinting</source>
        <translation>D&amp;rucken</translation>
    </message>
    <message>
        <source>&amp;Keys</source>
        <translation>&amp;Tasten</translation>
    </message>
    <message>
        <source>%1 already exists.</source>
        <translation>%1 gibt es bereits.</translation>
    </message>
    <message>
        <source>Do you want to replace it?</source>
        <translation>Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Exporting…</source>
        <translation>Exportieren…</translation>
    </message>
    <message>
        <source>Some periods or organs of this set hold no value.</source>
        <translation>Einige Zeiträume oder Organe dieses Satzes enthalten keinen Wert.</translation>
    </message>
    <message>
        <source>Hide empty</source>
        <translation>Leere ausblenden</translation>
    </message>
    <message>
        <source>Hide the periods and organs without values in every set (View menu)</source>
        <translation>Zeiträume und Organe ohne Werte in jedem Satz ausblenden (Menü Ansicht)</translation>
    </message>
    <message>
        <source>Close this bar</source>
        <translation>Diese Leiste schließen</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>Ö&amp;ffnen…</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Repor&amp;t…</source>
        <translation>&amp;Bericht…</translation>
    </message>
    <message>
        <source>A PDF (or HTML) record of the set shown, or of the sets chosen in the list, as shown here</source>
        <translation>Ein PDF- (oder HTML-)Nachweis des gezeigten Satzes oder der in der Liste gewählten Sätze, wie hier gezeigt</translation>
    </message>
    <message>
        <source>Report Pre&amp;view…</source>
        <translation>Berichts&amp;vorschau…</translation>
    </message>
    <message>
        <source>Intake &amp;Worksheet…</source>
        <translation>&amp;Aufnahme-Arbeitsblatt…</translation>
    </message>
    <message>
        <source>Writing the report…</source>
        <translation>Der Bericht wird geschrieben…</translation>
    </message>
    <message>
        <source>Report Preview</source>
        <translation>Berichtsvorschau</translation>
    </message>
    <message>
        <source>&amp;Save…</source>
        <translation>&amp;Speichern…</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>PDF-Dokument (*.pdf)</translation>
    </message>
    <message>
        <source>HTML page (*.html)</source>
        <translation>HTML-Seite (*.html)</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>The report cannot be written over the results file it reports on.</source>
        <translation>Der Bericht kann nicht über die Ergebnisdatei geschrieben werden, über die er berichtet.</translation>
    </message>
    <message>
        <source>this is the results file shown</source>
        <translation>dies ist die gezeigte Ergebnisdatei</translation>
    </message>
    <message>
        <source>&amp;Limit:</source>
        <translation>Grenz&amp;wert:</translation>
    </message>
    <message>
        <source>The annual dose limit of a worker in Sv, from which the ALI and DAC are worked out (0.02 for 20 mSv); kept for the next time</source>
        <translation>Der Jahresdosisgrenzwert einer beruflich exponierten Person in Sv, aus dem ALI und DAC berechnet werden (0.02 für 20 mSv); für das nächste Mal behalten</translation>
    </message>
    <message>
        <source>Sv</source>
        <translation>Sv</translation>
    </message>
    <message>
        <source>&amp;Units, Intake, ALI</source>
        <translation>Einheiten, Aufnahme, A&amp;LI</translation>
    </message>
    <message>
        <source>Repor&amp;t</source>
        <translation>Ber&amp;icht</translation>
    </message>
    <message>
        <source>Intake &amp;Worksheet</source>
        <translation>&amp;Aufnahme-Arbeitsblatt</translation>
    </message>
    <message>
        <source>&amp;Opening Results Files</source>
        <translation>Ergebnisdateien &amp;öffnen</translation>
    </message>
</context>
<context>
    <name>ResultsOpening</name>
    <message>
        <source>Open Results File</source>
        <translation>Ergebnisdatei öffnen</translation>
    </message>
    <message>
        <source>Results files (*.txt *.out *.TXT *.OUT)</source>
        <translation>Ergebnisdateien (*.txt *.out *.TXT *.OUT)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>No results file opened yet</source>
        <translation>Noch keine Ergebnisdatei geöffnet</translation>
    </message>
    <message>
        <source>%1 is no longer there; taken off the list</source>
        <translation>%1 ist nicht mehr vorhanden; von der Liste genommen</translation>
    </message>
</context>
<context>
    <name>ResultsText</name>
    <message>
        <source>Cannot find Results file</source>
        <translation>Ergebnisdatei nicht gefunden</translation>
    </message>
    <message>
        <source>Error reading the results file</source>
        <translation>Fehler beim Lesen der Ergebnisdatei</translation>
    </message>
    <message>
        <source>No Results file</source>
        <translation>Keine Ergebnisdatei</translation>
    </message>
    <message>
        <source>Error parsing the results data</source>
        <translation>Fehler beim Auswerten der Ergebnisdaten</translation>
    </message>
    <message>
        <source>Error while reading results file.</source>
        <translation>Fehler beim Lesen der Ergebnisdatei.</translation>
    </message>
    <message>
        <source>The data requested may not be available.</source>
        <translation>Die angefragten Daten sind möglicherweise nicht vorhanden.</translation>
    </message>
    <message>
        <source>The file holds %1 result sets; the viewer steps to the first %2 only. The other %3 are in the list of sets and the export.</source>
        <translation>Die Datei enthält %1 Ergebnissätze; der Betrachter blättert nur durch die ersten %2. Die übrigen %3 stehen in der Liste der Sätze und im Export.</translation>
    </message>
    <message>
        <source>Result %1 cannot be shown: the viewer steps to the first %2 result sets only.</source>
        <translation>Ergebnis %1 kann nicht gezeigt werden: Der Betrachter blättert nur durch die ersten %2 Ergebnissätze.</translation>
    </message>
    <message>
        <source>The results file ends inside set %1; it may be incomplete.</source>
        <translation>Die Ergebnisdatei endet innerhalb von Satz %1; sie ist möglicherweise unvollständig.</translation>
    </message>
    <message>
        <source>Warning: the table of this set is damaged; a cut or unreadable value is shown as it stands and is not used as a number.</source>
        <translation>Warnung: Die Tabelle dieses Satzes ist beschädigt; ein abgeschnittener oder unlesbarer Wert wird gezeigt, wie er steht, und nicht als Zahl verwendet.</translation>
    </message>
    <message>
        <source>The results file changed or disappeared during the export.</source>
        <translation>Die Ergebnisdatei wurde während des Exports geändert oder ist verschwunden.</translation>
    </message>
    <message>
        <source>Nothing was written.</source>
        <translation>Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>Drive %1 is unavailable</source>
        <translation>Laufwerk %1 ist nicht verfügbar</translation>
    </message>
    <message>
        <source>File cannot be saved with filename %1</source>
        <translation>Die Datei kann nicht unter dem Namen %1 gespeichert werden</translation>
    </message>
    <message>
        <source>Result %1 of %2</source>
        <translation>Ergebnis %1 von %2</translation>
    </message>
</context>
<context>
    <name>RunText</name>
    <message>
        <source>The Batch File is Empty !</source>
        <translation>Die Stapeldatei ist leer!</translation>
    </message>
    <message>
        <source>The engine input file could not be written.</source>
        <translation>Die Eingabedatei der Rechenmaschine konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The dose engine could not be loaded.</source>
        <translation>Die Dosis-Rechenmaschine konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>The dose engine was stopped.</source>
        <translation>Die Dosis-Rechenmaschine wurde angehalten.</translation>
    </message>
    <message>
        <source>The dose engine stopped unexpectedly (signal %1).</source>
        <translation>Die Dosis-Rechenmaschine hat unerwartet aufgehört (Signal %1).</translation>
    </message>
    <message>
        <source>The dose engine stopped unexpectedly (exit code %1).</source>
        <translation>Die Dosis-Rechenmaschine hat unerwartet aufgehört (Exit-Code %1).</translation>
    </message>
    <message>
        <source>(%1 bytes of the engine&apos;s error output before these lines were not kept.)</source>
        <translation>(%1 Byte der Fehlerausgabe der Rechenmaschine vor diesen Zeilen wurden nicht aufbewahrt.)</translation>
    </message>
    <message>
        <source>The dose engine finished without writing results.</source>
        <translation>Die Dosis-Rechenmaschine endete, ohne Ergebnisse zu schreiben.</translation>
    </message>
</context>
<context>
    <name>SaveResultsDialog</name>
    <message>
        <source>Save File</source>
        <translation>Datei speichern</translation>
    </message>
    <message>
        <source>Directories :</source>
        <translation>Verzeichnisse:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>File Name :</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <source>List Files of Type :</source>
        <translation>Dateien dieses Typs:</translation>
    </message>
    <message>
        <source>Drives :</source>
        <translation>Laufwerke:</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
</context>
<context>
    <name>SelectionListModel</name>
    <message>
        <source>Holds values: %1</source>
        <translation>Enthält Werte: %1</translation>
    </message>
</context>
<context>
    <name>SetListPane</name>
    <message>
        <source>Words, &quot;a phrase&quot; or field:value, such as age:1 year type:F</source>
        <translation>Wörter, &quot;eine Wortgruppe&quot; oder Feld:Wert, etwa age:1 year type:F</translation>
    </message>
    <message>
        <source>Filter the sets</source>
        <translation>Sätze filtern</translation>
    </message>
    <message>
        <source>List of sets</source>
        <translation>Liste der Sätze</translation>
    </message>
    <message>
        <source>%1 of %2 sets</source>
        <translation>%1 von %2 Sätzen</translation>
    </message>
</context>
<context>
    <name>Shell</name>
    <message>
        <source>Open &amp;Results…</source>
        <translation>&amp;Ergebnisse öffnen…</translation>
    </message>
    <message>
        <source>Recent Res&amp;ults</source>
        <translation>&amp;Zuletzt geöffnete Ergebnisse</translation>
    </message>
</context>
<context>
    <name>ShownTableModel</name>
    <message>
        <source>Dose</source>
        <translation>Dosis</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Committed dose (%1) of an intake of %2: the intake times the coefficient of %3</source>
        <translation>Folgedosis (%1) einer Aufnahme von %2: die Aufnahme mal dem Koeffizienten von %3</translation>
    </message>
    <message>
        <source>%1, in %2</source>
        <translation>%1, in %2</translation>
    </message>
    <message>
        <source>Dose
%1</source>
        <translation>Dosis
%1</translation>
    </message>
</context>
<context>
    <name>SplashWindow</name>
    <message>
        <source>The KVOR  Database of Dose Coefficients Workers and Members of the Public</source>
        <translation>Die KVOR-Datenbank der Dosiskoeffizienten für beruflich exponierte Personen und Einzelpersonen der Bevölkerung</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Copyright © the KVOR Dosimetry Group. All rights reserved.</source>
        <translation>Copyright © KVOR Dosimetry Group. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>KVOR Dosimetry Group</source>
        <translation>KVOR Dosimetry Group</translation>
    </message>
</context>
<context>
    <name>StartupText</name>
    <message>
        <source>No translation in </source>
        <translation>Keine Übersetzung in </translation>
    </message>
    <message>
        <source>KVORDOSE is already running in </source>
        <translation>KVORDOSE läuft bereits in </translation>
    </message>
</context>
<context>
    <name>StoreText</name>
    <message>
        <source>command lines</source>
        <translation>Befehlszeilen</translation>
    </message>
    <message>
        <source>viewer lines</source>
        <translation>Anzeigezeilen</translation>
    </message>
    <message>
        <source>Could not read the KVORDOSE.INI file</source>
        <translation>Die Datei KVORDOSE.INI konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Could not overwrite the KVORDOSE.INI file</source>
        <translation>Die Datei KVORDOSE.INI konnte nicht überschrieben werden</translation>
    </message>
    <message>
        <source>Could not create the KVORDOSE.INI file</source>
        <translation>Die Datei KVORDOSE.INI konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Error during saving of batch file information</source>
        <translation>Fehler beim Speichern der Stapeldaten</translation>
    </message>
    <message>
        <source>The KVORDOSE.INI file holds batches that could not be read and was left as it is.</source>
        <translation>Die Datei KVORDOSE.INI enthält Stapel, die nicht gelesen werden konnten, und wurde unverändert gelassen.</translation>
    </message>
    <message>
        <source>It is not a settings file: it holds binary data (zero bytes).</source>
        <translation>Sie ist keine Einstellungsdatei: Sie enthält Binärdaten (Null-Bytes).</translation>
    </message>
    <message>
        <source>It is not a settings file: its third line does not begin with NumStoredBatchFiles.</source>
        <translation>Sie ist keine Einstellungsdatei: Ihre dritte Zeile beginnt nicht mit NumStoredBatchFiles.</translation>
    </message>
    <message>
        <source>KVORDOSE.INI already holds %1 stored batches, as many as it can hold.</source>
        <translation>KVORDOSE.INI enthält bereits %1 gespeicherte Stapel, so viele, wie sie fassen kann.</translation>
    </message>
    <message>
        <source>The stored batches would hold %1 lines; the total number of lines in all batch files is limited to %2.</source>
        <translation>Die gespeicherten Stapel hätten %1 Zeilen; die Gesamtzahl der Zeilen aller Stapeldateien ist auf %2 begrenzt.</translation>
    </message>
    <message>
        <source>The batch could not be loaded again: its %1 come to %2 characters, more than the %3 a stored batch can hold.</source>
        <translation>Der Stapel könnte nicht wieder geladen werden: Seine %1 ergeben %2 Zeichen, mehr als die %3, die ein gespeicherter Stapel fassen kann.</translation>
    </message>
    <message>
        <source>The batch could not be loaded again: line %1 holds &quot;#&quot; or a line break, which KVORDOSE.INI reads as the end of a line.</source>
        <translation>Der Stapel könnte nicht wieder geladen werden: Zeile %1 enthält „#“ oder einen Zeilenumbruch, den KVORDOSE.INI als Zeilenende liest.</translation>
    </message>
    <message>
        <source>The batch could not be loaded again: its identifying comment holds a line break.</source>
        <translation>Der Stapel könnte nicht wieder geladen werden: Sein kennzeichnender Kommentar enthält einen Zeilenumbruch.</translation>
    </message>
    <message>
        <source>Stored batch %1 (%2) is longer than the %3 characters KVORDOSE.INI can hold and cannot be written back; delete it to save again.</source>
        <translation>Der gespeicherte Stapel %1 (%2) ist länger als die %3 Zeichen, die KVORDOSE.INI fassen kann, und kann nicht zurückgeschrieben werden; löschen Sie ihn, um wieder zu speichern.</translation>
    </message>
    <message>
        <source>Error during read of stored Batch file data in KVORDOSE.INI file</source>
        <translation>Fehler beim Lesen der gespeicherten Stapeldaten in der Datei KVORDOSE.INI</translation>
    </message>
    <message>
        <source>Error during deletion of stored Batch file data in KVORDOSE.INI file</source>
        <translation>Fehler beim Löschen der gespeicherten Stapeldaten in der Datei KVORDOSE.INI</translation>
    </message>
    <message>
        <source>You must enter an identifying comment for the batch</source>
        <translation>Sie müssen einen kennzeichnenden Kommentar für den Stapel eingeben</translation>
    </message>
    <message>
        <source>The identifying comment cannot be stored: %1 is not in the Latin-1 character set of KVORDOSE.INI.</source>
        <translation>Der kennzeichnende Kommentar kann nicht gespeichert werden: %1 gehört nicht zum Zeichensatz Latin-1 von KVORDOSE.INI.</translation>
    </message>
    <message>
        <source>The filename %1 already exists</source>
        <translation>Den Dateinamen %1 gibt es bereits</translation>
    </message>
    <message>
        <source>The Batch File is Empty !</source>
        <translation>Die Stapeldatei ist leer!</translation>
    </message>
    <message>
        <source>Are you sure ?</source>
        <translation>Sind Sie sicher?</translation>
    </message>
    <message>
        <source>Confirm Delete</source>
        <translation>Löschen bestätigen</translation>
    </message>
</context>
<context>
    <name>StoredBatchText</name>
    <message>
        <source>Click on one of the previously stored batch files, listed above.</source>
        <translation>Klicken Sie auf eine der oben aufgeführten, zuvor gespeicherten Stapeldateien.</translation>
    </message>
    <message>
        <source>Stored batches</source>
        <translation>Gespeicherte Stapel</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Select Batch File</source>
        <translation>Stapeldatei wählen</translation>
    </message>
    <message>
        <source>Save Batch File</source>
        <translation>Stapeldatei speichern</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Enter an identifying comment for the batch data file:</source>
        <translation>Geben Sie einen kennzeichnenden Kommentar für die Stapeldatei ein:</translation>
    </message>
    <message>
        <source>Existing filenames :</source>
        <translation>Vorhandene Dateinamen:</translation>
    </message>
    <message>
        <source>Delete Batch File</source>
        <translation>Stapeldatei löschen</translation>
    </message>
</context>
<context>
    <name>TableCoverage</name>
    <message>
        <source>effective dose only</source>
        <translation>nur effektive Dosis</translation>
    </message>
    <message>
        <source>all organs</source>
        <translation>alle Organe</translation>
    </message>
    <message numerus="yes">
        <source>%n organ(s) and the effective dose</source>
        <translation>
            <numerusform>%n Organ und die effektive Dosis</numerusform>
            <numerusform>%n Organe und die effektive Dosis</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n organ(s)</source>
        <translation>
            <numerusform>%n Organ</numerusform>
            <numerusform>%n Organe</numerusform>
        </translation>
    </message>
    <message>
        <source>workers</source>
        <translation>beruflich exponierte Personen</translation>
    </message>
    <message>
        <source>public</source>
        <translation>Bevölkerung</translation>
    </message>
    <message>
        <source>ingestion</source>
        <translation>Ingestion</translation>
    </message>
    <message>
        <source>%1 µm</source>
        <translation>%1 µm</translation>
    </message>
</context>
<context>
    <name>ValueDisplay</name>
    <message>
        <source>Dose (%1)</source>
        <translation>Dosis (%1)</translation>
    </message>
    <message>
        <source>ALI %1 Bq (%2 %3)   DAC %4 Bq/m%5</source>
        <translation>ALI %1 Bq (%2 %3)   DAC %4 Bq/m%5</translation>
    </message>
    <message>
        <source>Dose Coefficients (%1)</source>
        <translation>Dosiskoeffizienten (%1)</translation>
    </message>
    <message>
        <source>Intake</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>ALI %1 Bq (%2 %3)</source>
        <translation>ALI %1 Bq (%2 %3)</translation>
    </message>
</context>
<context>
    <name>WorksheetPane</name>
    <message>
        <source>Intake Worksheet</source>
        <translation>Aufnahme-Arbeitsblatt</translation>
    </message>
    <message>
        <source>&amp;Amount:</source>
        <translation>&amp;Menge:</translation>
    </message>
    <message>
        <source>1 kBq</source>
        <translation>1 kBq</translation>
    </message>
    <message>
        <source>The intake of the set shown (or of each set chosen in the list), with its unit: Bq, kBq, MBq, GBq, pCi, nCi, uCi or mCi</source>
        <translation>Die Aufnahme des gezeigten Satzes (oder jedes in der Liste gewählten Satzes) mit ihrer Einheit: Bq, kBq, MBq, GBq, pCi, nCi, uCi oder mCi</translation>
    </message>
    <message>
        <source>A&amp;dd Set</source>
        <translation>Satz &amp;hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Dose &amp;in:</source>
        <translation>Dosis &amp;in:</translation>
    </message>
    <message>
        <source>Totals of the committed doses:</source>
        <translation>Summen der Folgedosen:</translation>
    </message>
    <message>
        <source>&amp;Save…</source>
        <translation>&amp;Speichern…</translation>
    </message>
    <message>
        <source>&amp;Load…</source>
        <translation>&amp;Laden…</translation>
    </message>
    <message>
        <source>&amp;Export CSV…</source>
        <translation>CSV e&amp;xportieren…</translation>
    </message>
    <message>
        <source>Organ / tissue</source>
        <translation>Organ / Gewebe</translation>
    </message>
    <message>
        <source>Total (%1)</source>
        <translation>Summe (%1)</translation>
    </message>
    <message>
        <source>this is the results file shown</source>
        <translation>dies ist die gezeigte Ergebnisdatei</translation>
    </message>
    <message>
        <source>Save Worksheet</source>
        <translation>Arbeitsblatt speichern</translation>
    </message>
    <message>
        <source>Intake worksheets (*.intakes.txt)</source>
        <translation>Aufnahme-Arbeitsblätter (*.intakes.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Load Worksheet</source>
        <translation>Arbeitsblatt laden</translation>
    </message>
    <message>
        <source>the worksheet cannot be read</source>
        <translation>das Arbeitsblatt kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Export Worksheet</source>
        <translation>Arbeitsblatt exportieren</translation>
    </message>
    <message>
        <source>CSV file (*.csv)</source>
        <translation>CSV-Datei (*.csv)</translation>
    </message>
</context>
<context>
    <name>WorksheetText</name>
    <message>
        <source>Set %1 holds no table of doses; it is not added.</source>
        <translation>Satz %1 enthält keine Tabelle von Dosen; er wird nicht hinzugefügt.</translation>
    </message>
    <message>
        <source>intake %1 (set %2, %3)</source>
        <translation>Aufnahme %1 (Satz %2, %3)</translation>
    </message>
    <message>
        <source>%1 has no %2</source>
        <translation>%1 hat kein(e) %2</translation>
    </message>
    <message>
        <source>%1 holds %2</source>
        <translation>%1 enthält %2</translation>
    </message>
    <message>
        <source>incomplete: %1</source>
        <translation>unvollständig: %1</translation>
    </message>
    <message>
        <source>The worksheet cannot be read: line %1: %2</source>
        <translation>Das Arbeitsblatt kann nicht gelesen werden: Zeile %1: %2</translation>
    </message>
    <message>
        <source>the file is cut short</source>
        <translation>die Datei ist abgeschnitten</translation>
    </message>
    <message>
        <source>it does not begin with &quot;%1&quot;</source>
        <translation>sie beginnt nicht mit „%1“</translation>
    </message>
    <message>
        <source>4 fields parted by tabs are needed, not %1</source>
        <translation>4 durch Tabulatoren getrennte Felder sind nötig, nicht %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a set number</source>
        <translation>„%1“ ist keine Satznummer</translation>
    </message>
    <message>
        <source>the results file has no set %1</source>
        <translation>die Ergebnisdatei hat keinen Satz %1</translation>
    </message>
    <message>
        <source>set %1 is &quot;%2&quot; in the results file, not &quot;%3&quot;</source>
        <translation>Satz %1 ist „%2“ in der Ergebnisdatei, nicht „%3“</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Satz</translation>
    </message>
    <message>
        <source>Request</source>
        <translation>Anfrage</translation>
    </message>
    <message>
        <source>Intake</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Committed effective dose (%1)</source>
        <translation>Effektive Folgedosis (%1)</translation>
    </message>
</context>
<context>
    <name>kvor::programfiles</name>
    <message>
        <source>%1 is the program&apos;s own file %2 and cannot be written over.</source>
        <translation>%1 ist die programmeigene Datei %2 und kann nicht überschrieben werden.</translation>
    </message>
    <message>
        <source>Choose another name or folder; nothing was written.</source>
        <translation>Wählen Sie einen anderen Namen oder Ordner; es wurde nichts geschrieben.</translation>
    </message>
</context>
<context>
    <name>kvor::results::units</name>
    <message>
        <source>An intake needs an amount and a unit (%1), for example 10 kBq.</source>
        <translation>Eine Aufnahme braucht eine Menge und eine Einheit (%1), zum Beispiel 10 kBq.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not begin with an amount of activity, such as 10 kBq.</source>
        <translation>„%1“ beginnt nicht mit einer Aktivitätsmenge wie 10 kBq.</translation>
    </message>
    <message>
        <source>The intake %1 has no unit (%2).</source>
        <translation>Die Aufnahme %1 hat keine Einheit (%2).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a unit of activity (%2).</source>
        <translation>„%1“ ist keine Einheit der Aktivität (%2).</translation>
    </message>
    <message>
        <source>An intake must be more than 0, not %1.</source>
        <translation>Eine Aufnahme muss größer als 0 sein, nicht %1.</translation>
    </message>
    <message>
        <source>An intake of %1 is more than 1E+18 Bq.</source>
        <translation>Eine Aufnahme von %1 ist mehr als 1E+18 Bq.</translation>
    </message>
    <message>
        <source>Annual limit on intake: the intake in one year that gives a worker the annual dose limit of %1 Sv, ALI = %1 Sv / e(50), where e(50) is the committed effective dose coefficient of this set (Sv/Bq).</source>
        <translation>Grenzwert der Jahresaktivitätszufuhr: die Aufnahme in einem Jahr, die einer beruflich exponierten Person den Jahresdosisgrenzwert von %1 Sv gibt, ALI = %1 Sv / e(50), wobei e(50) der Dosiskoeffizient der effektiven Folgedosis dieses Satzes ist (Sv/Bq).</translation>
    </message>
    <message>
        <source>Derived air concentration: the concentration in air that a worker breathing 2,400 m3 in a working year (2,000 hours at 1.2 m3/h) takes in as one ALI, DAC = ALI / 2,400 m3.</source>
        <translation>Abgeleitete Luftkonzentration: die Konzentration in der Luft, mit der eine beruflich exponierte Person, die in einem Arbeitsjahr 2400 m3 atmet (2000 Stunden mit 1.2 m3/h), ein ALI aufnimmt, DAC = ALI / 2400 m3.</translation>
    </message>
    <message>
        <source>Bq, kBq, MBq, GBq, pCi, nCi, uCi or mCi</source>
        <translation>Bq, kBq, MBq, GBq, pCi, nCi, uCi oder mCi</translation>
    </message>
    <message>
        <source>An intake of %1 is less than 1E-200 Bq.</source>
        <translation>Eine Aufnahme von %1 ist weniger als 1E-200 Bq.</translation>
    </message>
    <message>
        <source>The dose limit must be a number of Sv greater than 0, such as 0.02, not &quot;%1&quot;.</source>
        <translation>Der Dosisgrenzwert muss eine Zahl von Sv größer als 0 sein, etwa 0.02, nicht „%1“.</translation>
    </message>
    <message>
        <source>A dose limit of %1 Sv is more than 1 Sv; type the limit in Sv (0.02 for 20 mSv).</source>
        <translation>Ein Dosisgrenzwert von %1 Sv ist mehr als 1 Sv; geben Sie den Grenzwert in Sv ein (0.02 für 20 mSv).</translation>
    </message>
</context>
<context>
    <name>kvor::startup</name>
    <message>
        <source>KVORDOSE cannot start: its lock file is damaged.</source>
        <translation>KVORDOSE kann nicht starten: Seine Sperrdatei ist beschädigt.</translation>
    </message>
</context>
<context>
    <name>messages::ResultsText</name>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>the file is %1 MB; results files of up to %2 MB are opened</source>
        <translation>die Datei hat %1 MB; Ergebnisdateien bis %2 MB werden geöffnet</translation>
    </message>
    <message>
        <source>the file holds binary data, not a results file&apos;s text</source>
        <translation>die Datei enthält Binärdaten, nicht den Text einer Ergebnisdatei</translation>
    </message>
    <message>
        <source>no result set was found in the file</source>
        <translation>in der Datei wurde kein Ergebnissatz gefunden</translation>
    </message>
    <message>
        <source>the file changed while it was being read</source>
        <translation>die Datei hat sich geändert, während sie gelesen wurde</translation>
    </message>
</context>
<context>
    <name>resultsmessages::ResultsText</name>
    <message>
        <source>this is the results file shown</source>
        <translation>dies ist die gezeigte Ergebnisdatei</translation>
    </message>
</context>
</TS>
