/*
 * Builds the script texts that save the open office document and report its path, paste a picture
 * into it, or activate graphs embedded in it. Word and PowerPoint get VBScript, Pages and Keynote
 * AppleScript; each pair shares a connect template filled with program and document names. Nothing
 * is run here: the caller gets the text and supplies file paths as script arguments. The connect
 * scripts swallow errors, so a failed connection shows as an empty path line.
 */
#include "kvofficescripts.h"

#include "kvscripthost.h"

namespace {

// A VBScript connect script: the running program's active document is saved and its
// full name handed over.
QString vbConnectScript(const char *application, const char *document)
{
    // Errors are skipped statement by statement, so filePath is emptied first: without a running
    // program the later assignment fails and the empty value is handed over. Both %2 take the same
    // name, giving app.ActiveDocument.Save and app.ActiveDocument.FullName for Word.
    return QStringLiteral("On Error Resume Next\n"
                          "Dim app, filePath\n"
                          "filePath = \"\"\n"
                          "Set app = GetObject(, \"%1\")\n"
                          "app.Visible = True\n"
                          "app.%2.Save\n"
                          "filePath = app.%2.FullName\n")
               .arg(QLatin1String(application), QLatin1String(document))
           + pathHandOverScript();
}

// An AppleScript connect script: the program's first document is saved and its path
// written as one line (CR LF, as the VBScript hand-over writes it) to the file named by
// the first argument.
QString appleConnectScript(const char *application, const char *document)
{
    // A failing step inside the try block leaves filename empty; the writing stays outside it so
    // that a line is still handed over. Setting eof to 0 drops older contents, whose tail would
    // otherwise remain behind a shorter path.
    return QStringLiteral("on run argv\n"
                          "\tset dataPath to item 1 of argv\n"
                          "\tset filename to \"\"\n"
                          "\ttry\n"
                          "\t\ttell application \"%1\"\n"
                          "\t\t\tset doc to first %2\n"
                          "\t\t\tsave doc\n"
                          "\t\t\tset filename to POSIX path of (file of doc as alias)\n"
                          "\t\tend tell\n"
                          "\tend try\n"
                          "\tset handOver to open for access (POSIX file dataPath) with write permission\n"
                          "\tset eof of handOver to 0\n"
                          "\twrite (filename & return & linefeed) to handOver as \u00ABclass utf8\u00BB\n"
                          "\tclose access handOver\n"
                          "end run\n")
        .arg(QLatin1String(application), QLatin1String(document));
}

QString applePasteScript(const char *application)
{
    // The keystroke goes to whichever program is in front, so activation comes first.
    return QStringLiteral("try\n"
                          "\ttell application \"%1\" to activate\n"
                          "\ttell application \"System Events\" to keystroke \"v\" using {command down}\n"
                          "end try\n")
        .arg(QLatin1String(application));
}

} // namespace

QString pathHandOverScript()
{
    // Relies on the preceding script text to have set filePath. The final True creates the file
    // when it does not exist.
    return QStringLiteral("Dim fso, file\n"
                          "Set fso = CreateObject(\"Scripting.FileSystemObject\")\n"
                          "Set file = fso.OpenTextFile(WScript.Arguments(0), 2, True)\n"
                          "file.WriteLine(filePath)\n"
                          "file.Close\n");
}

QString wordConnectScript()
{
    return vbConnectScript("Word.Application", "ActiveDocument");
}

QString powerPointConnectScript()
{
    return vbConnectScript("Powerpoint.Application", "ActivePresentation");
}

QString pagesConnectScript()
{
    return appleConnectScript("Pages", "document");
}

QString keynoteConnectScript()
{
    return appleConnectScript("Keynote", "slideshow");
}

QString wordPasteScript()
{
    // Place, size and wrapping are read before sel.Delete, because the shape is gone afterwards.
    // An inline picture flows with the text instead: sel.Range, taken after the deletion, marks
    // the spot for the new one, which is embedded rather than linked (False, True).
    return QStringLiteral(
        "On Error Resume Next\n"
        "Dim word, picture, sel, shp, l, t, w, h, wrap\n"
        "picture = WScript.Arguments(0)\n"
        "Set word = GetObject(, \"Word.Application\")\n"
        "word.WindowState = 6\n"
        "word.WindowState = 0\n"
        "word.Visible = True\n"
        "word.Activate\n"
        "Set sel = word.Selection\n"
        "If sel.Type = 8 Then\n"
        "    Set shp = sel.ShapeRange(1)\n"
        "    l = shp.Left\n"
        "    t = shp.Top\n"
        "    w = shp.Width\n"
        "    h = shp.Height\n"
        "    wrap = shp.WrapFormat.Type\n"
        "    sel.Delete\n"
        "    Set shp = word.ActiveDocument.Shapes.AddPicture(picture)\n"
        "    shp.Left = l\n"
        "    shp.Top = t\n"
        "    shp.Width = w\n"
        "    shp.Height = h\n"
        "    shp.WrapFormat.Type = wrap\n"
        "ElseIf sel.Type = 7 Then\n"
        "    sel.Delete\n"
        "    word.ActiveDocument.InlineShapes.AddPicture picture, False, True, sel.Range\n"
        "Else\n"
        "    word.ActiveDocument.Shapes.AddPicture picture\n"
        "End If\n");
}

// Any failing statement ends the script, so the macro runs only after the program was found and
// the selection deleted.
QString powerPointPasteScript()
{
    // No error suppression: a failure shows the host's own message.
    return QStringLiteral("Dim ppt, picture\n"
                          "picture = WScript.Arguments(0)\n"
                          "Set ppt = GetObject(, \"Powerpoint.Application\")\n"
                          "ppt.Visible = True\n"
                          "ppt.ActiveWindow.Activate\n"
                          "ppt.ActiveWindow.Selection.Delete\n"
                          "ppt.Run \"insertKvImage\", picture\n");
}

QString pagesPasteScript()
{
    return applePasteScript("Pages");
}

QString keynotePasteScript()
{
    return applePasteScript("Keynote");
}

// "Finished" tells only that the script reached its end: with errors skipped, it is written even
// when Word is not running. Inline and floating shapes are separate collections, hence two loops.
// The pauses alone take seven seconds.
QString wordExtractScript(const QString &programName)
{
    QString name;
    // The literal brings its own quotes, so %1 stands bare in InStr. An empty programName would
    // match every object with an identifier, as InStr finds empty text at position 1.
    if (!KvScriptHost::stringLiteral(KvScriptHost::VBScript, programName, &name))
        return QString();
    // Each identifier is cleared before it is read: under "On Error Resume Next" a shape
    // without an embedded object would otherwise keep the previous shape's.
    return QStringLiteral(
               "On Error Resume Next\n"
               "Dim word, doc, fso, file, shp, progId\n"
               "Set fso = CreateObject(\"Scripting.FileSystemObject\")\n"
               "Set word = GetObject(, \"Word.Application\")\n"
               "Set doc = word.ActiveDocument\n"
               "doc.Save\n"
               "Set file = fso.OpenTextFile(WScript.Arguments(0), 2, True)\n"
               "file.Write doc.FullName\n"
               "file.Close\n"
               "WScript.Sleep 5000\n"
               "For Each shp In doc.InlineShapes\n"
               "    progId = \"\"\n"
               "    progId = shp.OLEFormat.ProgID\n"
               "    If InStr(progId, %1) > 0 Then shp.OLEFormat.Activate\n"
               "Next\n"
               "For Each shp In doc.Shapes\n"
               "    progId = \"\"\n"
               "    progId = shp.OLEFormat.ProgID\n"
               "    If InStr(progId, %1) > 0 Then shp.OLEFormat.Activate\n"
               "Next\n"
               "WScript.Sleep 2000\n"
               "Set file = fso.OpenTextFile(WScript.Arguments(1), 2, True)\n"
               "file.Write \"Finished\"\n"
               "file.Close\n")
        .arg(name);
}
