/*
 * Builds the help window's text for each topic as a title plus a list of paragraphs, returned by
 * value from helpText. Most topics are fixed prose. The start-up topic also draws on one shared
 * set of data-folder facts: setHelpDataFolder fills them once the data folder is chosen, and they
 * stay blank until then. Each call to helpText assembles the paragraphs afresh, so a text reflects
 * the facts stored at the moment it is requested. allHelpTopics lists the topics that helpText
 * answers.
 */
#include "HelpTopics.h"

#include "BuildSettings.h"

namespace orv {

namespace {

// What the help knows about the data folder. known stays false until setHelpDataFolder receives a
// non-empty folder. While it is false, portable and folder are never read, because every reader
// checks known first. folder is kept exactly as passed in, with the native separators that the
// start-up code supplies.
struct DataFolderFacts {
    bool known = false;
    bool portable = true;
    QString folder;
};

// Returns the single shared instance by reference, so setHelpDataFolder writes through it and
// every text builder reads the same values. As a function-local static, it is built on first use,
// whichever side gets there first.
DataFolderFacts& dataFolder()
{
    static DataFolderFacts facts;
    return facts;
}

// The portable folder reads as it always did: the data sit beside the program.
bool dataBesideProgram() { return dataFolder().known && dataFolder().portable; }

// Fills the "in semplici file %1" slot of the start-up text with one of three phrases. A known
// portable folder gives the phrase about the program's own folder. A known non-portable folder
// gives its name, for example "nella cartella dei dati, /srv/dati". An unknown folder gives a
// generic account of the three ways the folder is chosen. Every phrase starts with "nella" so that
// it ends that sentence.
QString whereTheDataAre()
{
    if (dataBesideProgram())
        return QStringLiteral("nella cartella del programma");
    if (dataFolder().known)
        return QStringLiteral("nella cartella dei dati, %1").arg(dataFolder().folder);
    return QStringLiteral("nella cartella dei dati (la cartella del programma quando è portatile, altrimenti "
                          "quella indicata all'avvio con --cartella oppure la cartella dell'utente "
                          "~/.local/share/Orvalis)");
}

// Chooses the paragraph on sharing the archives over a local network. Only a known portable folder
// gets the advice to place the program folder on a share. A known non-portable folder and an
// unknown folder both get the advice to start each workstation with --cartella and the same shared
// folder.
QString sharingText()
{
    if (dataBesideProgram())
        return QStringLiteral("Gli archivi possono essere usati da più postazioni di una rete locale: basta collocare "
                              "la cartella del programma in una cartella condivisa e avviarlo da ciascuna postazione. "
                              "Ogni operazione apre i file soltanto per il tempo necessario e li richiude subito.");
    return QStringLiteral("Gli archivi possono essere usati da più postazioni di una rete locale: basta avviare il "
                          "programma su ciascuna postazione con --cartella seguito dalla stessa cartella condivisa. "
                          "Ogni operazione apre i file soltanto per il tempo necessario e li richiude subito.");
}

// The same split for the backup paragraph. In the non-portable text, %1 comes right after
// "cartella dei dati". When the folder is known it becomes ", " plus the folder, giving "cartella
// dei dati, /srv/dati, che contiene". When the folder is not known it becomes " indicata sopra",
// which points back to the generic description that whereTheDataAre puts in the first paragraph of
// the same topic.
QString backupText()
{
    if (dataBesideProgram())
        return QStringLiteral("Per una copia di sicurezza basta copiare l'intera cartella del programma, che contiene "
                              "l'eseguibile e tutti i dati; per ripristinarla si rimette la copia al posto della "
                              "cartella. Si consiglia di farlo con regolarità, ad esempio ogni settimana.");
    return QStringLiteral("Per una copia di sicurezza basta copiare l'intera cartella dei dati%1, che contiene tutti "
                          "i dati; per ripristinarla si rimette la copia al posto della cartella. La cartella in cui "
                          "è installato il programma non contiene dati. Si consiglia di farlo con regolarità, ad "
                          "esempio ogni settimana.")
        .arg(dataFolder().known ? QStringLiteral(", ") + dataFolder().folder : QStringLiteral(" indicata sopra"));
}

// The start-up topic. Its paragraphs describe the three sections in order, then the administrator
// password, sharing, installation and backup. Three paragraphs vary with the data-folder facts:
// the first through whereTheDataAre, and the two built by sharingText and backupText near the end.
// The first-access paragraph inserts build::firstPassword() exactly as the build gives it, while
// the store laid down at start-up holds it upper-cased and trimmed. The paragraph just before it
// says that upper- and lower-case letters count as the same.
HelpText avvio()
{
    // The paragraphs are listed in the order the help window shows them, and setTopic joins them
    // with blank lines.
    return {QStringLiteral("Uno sguardo a Orvalis."),
            {
                QStringLiteral(
                    "Orvalis è il programma pensato per le piccole aziende che vogliono tenere in ordine l'anagrafica "
                    "dei propri dipendenti e registrare, giorno per giorno, gli orari di ingresso e di uscita dal "
                    "lavoro. Tutti i dati restano in semplici file %1: non c'è nessun "
                    "database da installare e nessun servizio da configurare.")
                    .arg(whereTheDataAre()),
                QStringLiteral(
                    "Il programma è diviso in tre sezioni, che si aprono dal menu principale con un clic "
                    "sull'immagine, sul pulsante o sulla descrizione di ciascuna area: l'archivio dei dipendenti, "
                    "tenuto dall'amministratore; il registro giornaliero delle presenze, compilato dai dipendenti; i "
                    "riepiloghi delle presenze, consultati dall'amministratore."),
                QStringLiteral(
                    "La prima sezione, \"Anagrafica Dipendenti\", è riservata all'amministratore. Qui si creano e si "
                    "aggiornano le schede dei dipendenti, si cercano le schede in archivio, si controllano i "
                    "contratti scaduti e si stampa la scheda da consegnare a ciascun dipendente."),
                QStringLiteral(
                    "La seconda sezione, \"Rilevazione Presenze\", è il registro giornaliero: i dipendenti la usano "
                    "all'inizio e alla fine della giornata lavorativa per registrare il proprio ingresso e la propria "
                    "uscita, ciascuno con la propria password personale."),
                QStringLiteral(
                    "La terza sezione, \"Riepilogo Presenze\", è di nuovo riservata all'amministratore: permette di "
                    "consultare, stampare ed esportare le rilevazioni di ciascun dipendente in qualsiasi intervallo "
                    "di tempo dell'anno solare."),
                QStringLiteral(
                    "Ogni scheda dell'anagrafica raccoglie i dati personali del dipendente (cognome e nome, codice "
                    "fiscale, sesso, data e luogo di nascita, residenza, stato civile e familiari a carico), i "
                    "recapiti telefonici e l'indirizzo e-mail, i dati bancari, il documento di identità e i dati del "
                    "contratto: tipologia, compensi pattuiti, data di assunzione e scadenza."),
                QStringLiteral(
                    "I pulsanti accanto al codice fiscale, alla partita IVA, all'IBAN e al numero della carta di "
                    "credito ne verificano la correttezza; il pulsante accanto all'indirizzo e-mail prepara un nuovo "
                    "messaggio per il dipendente con il programma di posta del computer."),
                QStringLiteral(
                    "Al primo salvataggio di una nuova scheda il programma assegna al dipendente una password di "
                    "accesso di 14 cifre, diversa per ogni scheda. La scheda stampata consegna la password al "
                    "dipendente, che la userà per registrare le proprie presenze."),
                QStringLiteral(
                    "Nella schermata \"Registrazione Ingressi e Uscite\" il dipendente digita la propria password e "
                    "preme il pulsante \"Accedi\": si apre la scheda di rilevazione con il suo nome, la data e l'ora "
                    "correnti, che non possono essere modificate."),
                QStringLiteral(
                    "Il dipendente indica se si tratta di un ingresso o di un'uscita e se ha usufruito della mensa, "
                    "sceglie l'attività svolta dall'elenco preparato dall'amministratore e può aggiungere una breve "
                    "nota; con \"Salva e chiudi\" l'operazione viene registrata nell'archivio presenze dell'anno in "
                    "corso."),
                QStringLiteral(
                    "La schermata di rilevazione non deve mai essere chiusa dai dipendenti: chiudendola il programma "
                    "termina e per riavviarlo serve la password dell'amministratore. Così chi registra le presenze "
                    "non può raggiungere l'anagrafica né i riepiloghi."),
                QStringLiteral(
                    "Nel \"Riepilogo Presenze\" l'amministratore indica l'anno, il codice fiscale del dipendente, che "
                    "può essere digitato o ripreso dall'Anagrafica Dipendenti, e l'intervallo di date, poi preme il "
                    "pulsante \"Visualizza riepilogo\"."),
                QStringLiteral(
                    "Il riepilogo elenca tutte le operazioni dell'intervallo, ingressi e uscite, con la presenza a "
                    "mensa, l'attività svolta e le note, insieme al loro numero totale; l'elenco può essere stampato "
                    "con un clic."),
                QStringLiteral(
                    "Orvalis si integra con i fogli di calcolo: l'archivio dei dipendenti e le presenze registrate da "
                    "ciascun dipendente in un anno si esportano in file in formato .XLS, che Microsoft Excel e gli "
                    "altri programmi per fogli di calcolo aprono direttamente."),
                QStringLiteral(
                    "L'accesso al programma è protetto dalla password dell'amministratore, chiesta a ogni avvio. Si "
                    "consiglia di sceglierne una di almeno otto caratteri; si può cambiare in qualsiasi momento con il "
                    "pulsante \"Cambia Password\" della schermata di autenticazione. Lettere maiuscole e minuscole "
                    "sono considerate uguali."),
                QStringLiteral("Per il primo accesso dopo ogni installazione del software la password è \"%1\" "
                               "(senza le virgolette). Si consiglia di cambiarla subito dopo il primo accesso.")
                    .arg(build::firstPassword()),
                sharingText(),
                QStringLiteral(
                    "Il programma non richiede installazione nel sistema: può essere eseguito anche da una chiavetta "
                    "USB, che porta con sé l'eseguibile e tutti gli archivi."),
                backupText(),
                QStringLiteral(
                    "In ogni schermata che la prevede, l'icona della guida apre la spiegazione della schermata "
                    "stessa; la guida completa in formato PDF si apre dal collegamento in fondo a questa finestra. "
                    "Buon lavoro con Orvalis!"),
            }};
}

// The employee-registry topic uses fixed text with no data-folder or build values, so it reads the
// same in every install. It covers the record's fields, the check buttons, the activity list, the
// 14-digit password given at first save, attachments, required fields, search, export and
// printing.
HelpText anagrafica()
{
    return {
        QStringLiteral("Anagrafica Dipendenti."),
        {
            QStringLiteral(
                "Ogni scheda dell'Anagrafica Dipendenti raccoglie i dati personali del dipendente, la residenza, "
                "lo stato civile e i familiari a carico, i recapiti telefonici e l'indirizzo e-mail, le qualifiche "
                "e i titoli di studio, i dati bancari e della carta di credito, le modalità di pagamento, "
                "l'ufficio e le mansioni, le note e i dati del documento di identità."),
            QStringLiteral(
                "Nella parte destra della scheda si indicano la tipologia di contratto, i compensi pattuiti, la "
                "data di assunzione e la scadenza del contratto. Il pulsante dei contratti scaduti elenca con un "
                "solo clic i dipendenti il cui contratto è già terminato."),
            QStringLiteral(
                "I pulsanti accanto al codice fiscale, alla partita IVA, all'IBAN e alla carta di credito ne "
                "controllano la correttezza in un'apposita finestra; il pulsante accanto all'indirizzo e-mail "
                "apre un nuovo messaggio per il dipendente nel programma di posta."),
            QStringLiteral(
                "Il pulsante \"Gestisci elenco attività\" permette di preparare l'elenco delle attività svolte "
                "dai dipendenti, tra le quali ciascuno sceglie quando registra un ingresso o un'uscita."),
            QStringLiteral(
                "Al primo salvataggio di una nuova scheda il programma assegna automaticamente una password di "
                "accesso di 14 cifre, diversa per ogni scheda. La password si può sostituire con il pulsante "
                "\"Cambia Password\"; l'icona del lucchetto accanto al campo la mostra o la nasconde."),
            QStringLiteral(
                "A ogni scheda salvata si può abbinare una cartella in cui conservare i documenti del dipendente "
                "e si possono allegare fino a tre file, ciascuno con una breve descrizione."),
            QStringLiteral(
                "Per creare una nuova scheda si preme il pulsante della nuova scheda, si compilano i campi e si "
                "salva; per aggiornarne una la si richiama, si modificano i campi e si salva di nuovo. Sono "
                "obbligatori cognome e nome, codice fiscale, recapito preferenziale, data di assunzione e "
                "scadenza del contratto. Le frecce scorrono l'archivio dalla prima all'ultima scheda."),
            QStringLiteral("La ricerca trova le schede a partire da parti del cognome, del nome o di altri dati, con "
                           "diversi filtri; i risultati si possono stampare e un doppio clic su un risultato carica la "
                           "scheda corrispondente."),
            QStringLiteral("L'intero archivio si può esportare in un file per fogli di calcolo. Il pulsante di stampa "
                           "produce la scheda del dipendente, con la password di accesso da consegnargli per la "
                           "registrazione delle presenze."),
        }};
}

// The clock-in topic has three fixed paragraphs: signing in with the personal password, what a
// record holds, and why the window must stay open. The start-up topic repeats that last warning in
// its own words, so a change to that behaviour needs both texts edited.
HelpText accesso()
{
    return {QStringLiteral("Rilevazione Ingressi e Uscite."),
            {
                QStringLiteral(
                    "All'inizio e alla fine della giornata lavorativa ogni dipendente accede a questa schermata con "
                    "la password personale ricevuta dall'amministratore, digitandola nell'apposito campo e premendo "
                    "il pulsante \"Accedi\". Il collegamento \"Mostra / Nascondi Password\" rende visibili o nasconde "
                    "le cifre durante la digitazione."),
                QStringLiteral(
                    "La scheda di rilevazione registra l'ingresso o l'uscita con la data e l'ora correnti, la "
                    "presenza a mensa durante la pausa pranzo, l'attività svolta e le eventuali note. Completati i "
                    "campi, il dipendente preme \"Salva e chiudi\" e attende il messaggio di conferma."),
                QStringLiteral(
                    "Questa schermata non deve mai essere chiusa dai dipendenti: chiudendola il programma termina e "
                    "può essere riavviato soltanto con la password dell'amministratore. In questo modo i dipendenti "
                    "non possono accedere all'archivio anagrafico né ai riepiloghi delle presenze."),
            }};
}

// The summaries topic uses fixed paragraphs on choosing the year, the tax code and the date range,
// then on printing and exporting. The export itself has its own topic, built by
// esportazione(true).
HelpText riepilogo()
{
    return {QStringLiteral("Riepilogo Presenze."),
            {
                QStringLiteral(
                    "I riepiloghi mostrano gli ingressi e le uscite registrati da ciascun dipendente in qualsiasi "
                    "intervallo di tempo compreso in un anno solare."),
                QStringLiteral(
                    "Si indicano l'anno e il codice fiscale del dipendente, che può essere digitato oppure ripreso "
                    "dall'Anagrafica Dipendenti, si sceglie l'intervallo con il giorno e il mese di inizio e di fine "
                    "e si preme il pulsante \"Visualizza riepilogo\"."),
                QStringLiteral(
                    "Il riepilogo elenca tutte le operazioni registrate nell'intervallo, con la data, l'ora, il tipo "
                    "di operazione, la presenza a mensa, l'attività e le note, e ne indica il numero totale."),
                QStringLiteral("Il riepilogo visualizzato può essere stampato con il pulsante di stampa."),
                QStringLiteral(
                    "L'archivio delle presenze di un anno di ciascun dipendente può inoltre essere esportato in un "
                    "file per fogli di calcolo con il collegamento \"Esporta dati in Excel\"."),
            }};
}

// One builder serves both export topics. true gives the attendance export, reached through
// HelpTopic::ExpPresenze; false gives the employee-registry export, reached through
// HelpTopic::ExpDipendenti. The flag picks both the title and the phrase put into the first
// paragraph's %1, and the second and third paragraphs are shared. For example, esportazione(true)
// says the command writes every attendance record of one employee for the given calendar year.
HelpText esportazione(bool presenze)
{
    const QString what = presenze
                             ? QStringLiteral("tutte le presenze registrate da un dipendente nell'anno solare indicato")
                             : QStringLiteral("i dati di tutti i dipendenti in archivio");
    return {
        presenze ? QStringLiteral("Esportazione archivio presenze in Microsoft Excel.")
                 : QStringLiteral("Esportazione archivio dipendenti in Microsoft Excel."),
        {
            QStringLiteral("Il comando di esportazione scrive %1 in un file per fogli di calcolo, che può essere "
                           "aperto da qualsiasi programma in grado di leggere il formato .XLS, come Microsoft "
                           "Excel.")
                .arg(what),
            QStringLiteral("Nella finestra con la griglia dei dati un clic sull'icona del foglio di calcolo chiede "
                           "conferma e poi crea il file; rispondendo sì alla domanda che segue, il file si apre nel "
                           "programma per fogli di calcolo."),
            QStringLiteral(
                "Dal programma per fogli di calcolo il file può poi essere salvato con qualsiasi nome e in "
                "qualsiasi cartella, così da conservarlo o elaborarlo senza toccare gli archivi di Orvalis."),
        }};
}

// The worked-hours topic. Its paragraphs state, as text only, the rules of the hours view: an
// entry pairs with the next exit within 16 hours and counts on the entry's day, the anomaly
// labels, corrections kept apart from the records, which employees the monthly summary includes,
// and the payroll export formats. Nothing here computes those rules; numbers such as 16 hours or
// 7:30 are fixed prose.
HelpText oreLavorate()
{
    return {
        QStringLiteral("Ore lavorate, riepilogo mensile e presenti."),
        {
            QStringLiteral(
                "Dalla schermata del riepilogo presenze, oltre all'elenco delle operazioni, si possono ottenere "
                "le ore lavorate di un dipendente, il riepilogo mensile di tutti i dipendenti e l'elenco di chi "
                "si trova al lavoro in questo momento."),
            QStringLiteral(
                "Il pulsante \"Ore lavorate\" usa l'anno, il codice fiscale e l'intervallo indicati, con gli "
                "stessi controlli di \"Visualizza riepilogo\", e mostra il cartellino: una riga per ogni giorno "
                "dell'intervallo, anche senza rilevazioni, con il giorno della settimana, gli orari di ingresso e "
                "di uscita, le ore lavorate, i pasti in mensa e le eventuali anomalie."),
            QStringLiteral(
                "Ogni ingresso viene abbinato all'uscita successiva, purché arrivi entro 16 ore: così anche i "
                "turni di notte, che iniziano un giorno e finiscono il giorno dopo, vengono contati per intero "
                "nel giorno dell'ingresso. Un ingresso senza uscita è segnalato come \"Uscita mancante\", "
                "un'uscita senza ingresso come \"Ingresso mancante\", un'operazione diversa da ingresso e "
                "uscita come \"Operazione non riconosciuta\". Chi è entrato da meno di 16 ore e non è ancora "
                "uscito risulta \"In servizio\"."),
            QStringLiteral(
                "Sotto l'elenco compaiono i totali: giorni lavorati, ore lavorate, pasti e giorni con anomalie. "
                "Il campo di ricerca e il pulsante \"Trova\" funzionano come nel riepilogo delle operazioni."),
            QStringLiteral(
                "Il pulsante \"Correggi giorno\" (oppure un doppio clic sul giorno) apre le correzioni del giorno "
                "scelto: si può aggiungere un ingresso o un'uscita dimenticati (anche del giorno dopo, per un turno "
                "di notte), annullare un'operazione registrata per errore, giustificare un'assenza (ferie, "
                "malattia, permessi, festività, infortunio, congedo parentale, assenza ingiustificata) con le sue "
                "ore, oppure revocare una correzione precedente. Ogni correzione chiede un motivo e mostra prima "
                "del salvataggio le ore del giorno prima e dopo la correzione."),
            QStringLiteral(
                "Le rilevazioni dei dipendenti non vengono mai modificate: le correzioni sono conservate a parte, "
                "con data, autore e motivo, e nessuna viene cancellata. Il cartellino, la stampa, il riepilogo "
                "mensile, \"Presenti ora\" e le esportazioni ne tengono conto; i giorni corretti sono segnati "
                "con un asterisco e la stampa di ogni mese termina con l'elenco delle sue correzioni. Se il file "
                "delle correzioni viene modificato al di fuori del programma, il programma lo segnala e non ne "
                "applica le correzioni."),
            QStringLiteral(
                "Il pulsante \"Stampa cartellino\" stampa il cartellino su un foglio A4 con i dati del "
                "dipendente, il periodo, la tabella dei giorni, i totali e gli spazi per la firma del dipendente "
                "e del datore di lavoro; ogni mese ha la sua pagina firmata, seguita dall'elenco delle correzioni "
                "del mese quando ce ne sono."),
            QStringLiteral(
                "Il pulsante \"Riepilogo mensile\" elenca, in ordine di cognome e nome e con i totali del mese "
                "scelto nell'elenco a cascata in alto, i dipendenti che nel mese hanno rilevazioni o correzioni "
                "oppure un contratto in corso (assunti entro la fine del mese, con la scadenza del contratto non "
                "indicata o non anteriore al suo inizio); chi ha il contratto in corso ma nessuna rilevazione "
                "compare con tutti i valori a zero. Le altre schede dell'archivio non compaiono. L'elenco può "
                "essere stampato."),
            QStringLiteral(
                "Il pulsante \"Presenti ora\" elenca i dipendenti la cui ultima operazione di oggi è un "
                "ingresso, con l'ora di ingresso, e chi ha iniziato ieri sera un turno di notte non ancora "
                "concluso: è l'elenco da avere a portata di mano in caso di evacuazione. Si stampa con la data e "
                "l'ora nel titolo."),
            QStringLiteral(
                "Il cartellino e il riepilogo mensile si esportano per l'ufficio paghe in formato Excel (.xlsx) "
                "oppure CSV, scegliendo il nome e la cartella del file. Nel file Excel le ore sono durate nel "
                "formato ore:minuti (ad esempio 7:30), che il foglio di calcolo può sommare, i giorni del "
                "cartellino sono date nel formato gg/mm/aaaa, i pasti sono numeri; nel file CSV le ore e le date "
                "sono scritte allo stesso modo. I nomi e i codici fiscali restano testo. Al termine il messaggio "
                "indica il file scritto. Un file esistente viene sostituito solo se la scrittura del nuovo file "
                "riesce per intero."),
        }};
}

// The keyboard topic lists, as fixed prose, the shortcuts of the main menu, the clock-in screens
// and the tool windows. None of it is read from the shortcuts set on the widgets, such as Escape
// on the help window's Chiudi, so a changed key appears here only once the text is edited.
HelpText tastiera()
{
    return {QStringLiteral("Uso da tastiera."),
            {
                QStringLiteral(
                    "Ogni finestra si usa anche senza mouse. Il tasto Tab passa al comando successivo, Maiusc+Tab al "
                    "precedente; Invio o la barra spaziatrice premono il pulsante o l'immagine che ha il fuoco. "
                    "Quando un'immagine-pulsante riceve il fuoco, la barra di stato ne mostra la descrizione con la "
                    "sua scorciatoia, come al passaggio del mouse."),
                QStringLiteral(
                    "Menu principale: Alt+A Anagrafica Dipendenti, Alt+R Rilevazione Presenze, Alt+P Riepilogo "
                    "Presenze, Alt+I informazioni, Alt+G guida, Alt+C crediti, Alt+T registro del terminale, Alt+W "
                    "sito web, Alt+U esci dal programma."),
                QStringLiteral(
                    "Rilevazione Ingressi e Uscite: digitare le 14 cifre della password e premere Invio; con meno "
                    "cifre Invio porta al pulsante \"Accedi\". Un lettore di badge che scrive come una tastiera "
                    "legge il codice a barre della scheda stampata e registra l'accesso con una sola lettura. "
                    "Alt+M mostra o nasconde la password, Alt+G apre la guida."),
                QStringLiteral(
                    "Nella scheda di rilevazione Tab passa da un campo all'altro; Alt+Freccia giù o F4 apre l'elenco "
                    "delle attività, le frecce scelgono e Invio conferma; Esc equivale ad \"Annulla\". Dopo ogni "
                    "messaggio la tastiera torna al campo della password, pronta per il dipendente successivo."),
                QStringLiteral(
                    "Nelle finestre degli strumenti e dei controlli Esc chiude la finestra come il suo pulsante di "
                    "chiusura. Nei campi Invio passa al campo successivo e non salva mai."),
            }};
}

} // namespace

// Replaces all three facts at once. An empty folder leaves known false, so the texts fall back to
// the generic wording whatever portable says. For example, ("/srv/dati", false) makes the start-up
// text name /srv/dati, while ("", false) gives the generic description. The start-up code passes
// the folder already converted to native separators.
void setHelpDataFolder(const QString& folder, bool portable) { dataFolder() = {!folder.isEmpty(), portable, folder}; }

// Maps each topic to its builder; the two export topics share esportazione with the flag set to
// match. The result is built on every call and returned by value, so a caller may keep it or
// change it freely.
HelpText helpText(HelpTopic topic)
{
    switch (topic) {
    case HelpTopic::Avvio:
        return avvio();
    case HelpTopic::Anagrafica:
        return anagrafica();
    case HelpTopic::Accesso:
        return accesso();
    case HelpTopic::Riepilogo:
        return riepilogo();
    case HelpTopic::ExpDipendenti:
        return esportazione(false);
    case HelpTopic::ExpPresenze:
        return esportazione(true);
    case HelpTopic::OreLavorate:
        return oreLavorate();
    case HelpTopic::Tastiera:
        return tastiera();
    }
    // Reached only for a value outside the listed enumerators, for example one made by casting an
    // integer. It returns an empty title and no paragraphs, so setTopic leaves the help window
    // blank.
    return {};
}

// Lists the eight topics that helpText handles, each once. The order follows its switch, except
// that the worked-hours topic comes right after the summaries, ahead of the two exports. A caller
// that walks every topic gets them in this order.
QList<HelpTopic> allHelpTopics()
{
    return {HelpTopic::Avvio,       HelpTopic::Anagrafica,    HelpTopic::Accesso,     HelpTopic::Riepilogo,
            HelpTopic::OreLavorate, HelpTopic::ExpDipendenti, HelpTopic::ExpPresenze, HelpTopic::Tastiera};
}

} // namespace orv
