#include "platform/file_error.h"

#include <cerrno>
#include <cstring>

namespace durvo {

std::string ErrorReason(int error) {
  switch (error) {
    case ENOSPC:
      return "Kein Platz mehr auf dem Datenträger";
    case EACCES:
    case EPERM: return "Zugriff verweigert";
    case ENOENT: return "Datei oder Verzeichnis nicht gefunden";
    case EISDIR: return "Ist ein Verzeichnis";
    case EROFS: return "Dateisystem ist nur lesbar";
    case EIO: return "Ein-/Ausgabefehler";
    case EMFILE:
    case ENFILE: return "Zu viele offene Dateien";
    case EFBIG:
      return "Datei zu groß";
    case EPIPE:
      return "Der Empfänger hat die Verbindung beendet";
    case kNotRegularFile:
      return "Keine gewöhnliche Datei";
    case kDamagedPacking:
      return "Beschädigt: lässt sich nicht entpacken";
    case kPackingNeedsFile:
      return "Ein 7z-Archiv lässt sich nur aus einer Datei lesen, nicht aus "
             "einer Pipe";
    case kDeviceNotLog:
      return "Ein Gerät, keine Datei";
    case kPackingEncrypted:
      return "Verschlüsselt: lässt sich ohne Kennwort nicht entpacken";
    case kPackingNested:
      return "Ein Archiv im Archiv: durvo2 entpackt nur eine Ebene, bitte "
             "das innere Archiv erst auspacken";
    case kPackingCut:
      return "Abgeschnitten: dem Archiv fehlt sein Ende, und mit ihm "
             "vielleicht weitere Dateien";
    case kPackingNotBuiltIn:
      return "Gepackt: diese Ausgabe von durvo2 kann nicht entpacken";
    case kWorkbookIncomplete:
      return "Unvollständig geschrieben: ist der Ordner für temporäre Dateien "
             "voll?";
    case kNotOpenForReading:
      return "Nicht zum Lesen geöffnet";
    case kClosedAtStart: return "Beim Start geschlossen";
    case ELOOP: return "Zu viele symbolische Links";
    case ENAMETOOLONG: return "Dateiname zu lang";
    case ENOTDIR: return "Ein Teil des Pfades ist kein Verzeichnis";
    default: return std::strerror(error);
  }
}

}  // namespace durvo
