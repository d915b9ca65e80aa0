<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
<context>
    <name>CertificateNames</name>
    <message>
        <source>the certificate is for %1, not for %2</source>
        <translation>certyfikat jest wystawiony dla %1, a nie dla %2</translation>
    </message>
    <message>
        <source>the certificate is for %1, not for %2 (its common name %3 does not count beside them)</source>
        <translation>certyfikat jest wystawiony dla %1, a nie dla %2 (jego nazwa CN %3 nie jest brana pod uwagę obok tych nazw)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>%1 or %2</source>
        <translation>%1 albo %2</translation>
    </message>
</context>
<context>
    <name>DisplaySettings</name>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>nie można zapisać %1: %2</translation>
    </message>
    <message>
        <source>%1, not &quot;%2&quot;</source>
        <translation>%1, nie &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1 and %2 name the chip twice: keep one of them</source>
        <translation>%1 i %2 wskazują układ dwukrotnie: zostaw tylko jeden z nich</translation>
    </message>
    <message>
        <source>must be one of %1, not %2</source>
        <translation>musi być jedną z wartości: %1, nie %2</translation>
    </message>
    <message>
        <source>must be %1, not %2</source>
        <translation>musi być %1, nie %2</translation>
    </message>
</context>
<context>
    <name>IniRules</name>
    <message>
        <source>%1 holds a &apos;;&apos;, which starts a comment: put the whole value in double quotes</source>
        <translation>%1 zawiera &apos;;&apos;, który zaczyna komentarz: ujmij całą wartość w cudzysłów</translation>
    </message>
    <message>
        <source>%1 holds a &apos;&quot;&apos;, which would be dropped: put the whole value in double quotes, each &apos;&quot;&apos; in it written as \&quot;</source>
        <translation>%1 zawiera &apos;&quot;&apos;, który zostałby pominięty: ujmij całą wartość w cudzysłów, a każdy &apos;&quot;&apos; w niej zapisz jako \&quot;</translation>
    </message>
    <message>
        <source>%1 holds a &apos;,&apos;, which splits it: put the whole value in double quotes</source>
        <translation>%1 zawiera &apos;,&apos;, który dzieli jego wartość: ujmij całą wartość w cudzysłów</translation>
    </message>
</context>
<context>
    <name>InstanceLock</name>
    <message>
        <source>the simulated display with the serial number &quot;%1&quot;</source>
        <translation>symulowany wyświetlacz z numerem seryjnym &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the simulated display &quot;%1&quot;</source>
        <translation>symulowany wyświetlacz &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the display with the serial number &quot;%1&quot;</source>
        <translation>wyświetlacz z numerem seryjnym &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the display &quot;%1&quot;</source>
        <translation>wyświetlacz &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the mail watch (ftlcd --watch, PID %1) owns %2: ftlcd --acknowledge and --reset reach it; stop it first (systemctl --user stop ftlcd-watch) to open the window</source>
        <translation>%2 zajmuje obserwacja poczty (ftlcd --watch, PID %1): ftlcd --acknowledge i --reset do niej docierają; zatrzymaj ją najpierw (systemctl --user stop ftlcd-watch), aby otworzyć okno</translation>
    </message>
    <message>
        <source>the mail watch (ftlcd --watch, PID %1) already runs for %2</source>
        <translation>%2 zajmuje już obserwacja poczty (ftlcd --watch, PID %1)</translation>
    </message>
    <message>
        <source>the ftlcd window (PID %1) owns %2: close it first to start the watch without it</source>
        <translation>%2 zajmuje okno ftlcd (PID %1): zamknij je najpierw, aby uruchomić obserwację poczty bez niego</translation>
    </message>
    <message>
        <source>already running for %1 (PID %2)</source>
        <translation>inne okno ftlcd już działa: %1 jest zajęty (PID %2)</translation>
    </message>
</context>
<context>
    <name>LockFolder</name>
    <message>
        <source>the folder %1: %2</source>
        <translation>folder %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 nie jest folderem</translation>
    </message>
    <message>
        <source>the lock folder %1</source>
        <translation>folder blokad %1</translation>
    </message>
</context>
<context>
    <name>LoginText</name>
    <message>
        <source>the user name is empty</source>
        <translation>nazwa użytkownika jest pusta</translation>
    </message>
    <message>
        <source>the user name holds a line break or a NUL</source>
        <translation>nazwa użytkownika zawiera koniec wiersza lub znak NUL</translation>
    </message>
    <message>
        <source>the user name holds a ^A</source>
        <translation>nazwa użytkownika zawiera znak ^A</translation>
    </message>
    <message>
        <source>the password holds a line break or a NUL</source>
        <translation>hasło zawiera koniec wiersza lub znak NUL</translation>
    </message>
    <message>
        <source>the access token holds a line break or a NUL</source>
        <translation>token dostępu zawiera koniec wiersza lub znak NUL</translation>
    </message>
    <message>
        <source>the password holds a ^A</source>
        <translation>hasło zawiera znak ^A</translation>
    </message>
    <message>
        <source>the access token holds a ^A</source>
        <translation>token dostępu zawiera znak ^A</translation>
    </message>
    <message>
        <source>the password is longer than %1 octets</source>
        <translation>hasło ma więcej oktetów niż %1</translation>
    </message>
    <message>
        <source>the access token is longer than %1 octets</source>
        <translation>token dostępu ma więcej oktetów niż %1</translation>
    </message>
</context>
<context>
    <name>MailSettings</name>
    <message>
        <source>&quot;%1&quot; cannot be read: %2</source>
        <translation>wskazuje &quot;%1&quot;, którego nie można odczytać: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no PEM certificate</source>
        <translation>wskazuje &quot;%1&quot;, który nie zawiera certyfikatu PEM</translation>
    </message>
    <message>
        <source>%1: [%2] is not there</source>
        <translation>%1: brak grupy [%2]</translation>
    </message>
    <message>
        <source> (a new settings file to fill in was made)</source>
        <translation> (utworzono nowy plik ustawień do wypełnienia)</translation>
    </message>
    <message>
        <source>is not set</source>
        <translation>nie jest ustawiony</translation>
    </message>
</context>
<context>
    <name>MailSettingsFile</name>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>nie można zapisać %1: %2</translation>
    </message>
    <message>
        <source>it takes at most %1 accounts</source>
        <translation>liczba kont może wynosić najwyżej %1</translation>
    </message>
</context>
<context>
    <name>PrivateFolder</name>
    <message>
        <source>the folder %1 cannot be made: %2</source>
        <translation>nie można utworzyć folderu %1: %2</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made private: %2</source>
        <translation>nie można nadać folderowi %1 prywatnych uprawnień: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 nie jest folderem</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>it is over %1</source>
        <translation>ma ponad %1</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>kolejka FIFO</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>urządzenie</translation>
    </message>
    <message>
        <source>a special file</source>
        <translation>plik specjalny</translation>
    </message>
    <message>
        <source>it is %1, not a regular file</source>
        <translation>to %1, a nie zwykły plik</translation>
    </message>
</context>
<context>
    <name>Sasl</name>
    <message>
        <source> or </source>
        <extracomment>Joins the mechanisms a server lacks, as in &quot;the server does not offer OAUTHBEARER or XOAUTH2&quot;.</extracomment>
        <translation> ani </translation>
    </message>
    <message>
        <source>%1 (scope %2)</source>
        <translation>%1 (zakres %2)</translation>
    </message>
</context>
<context>
    <name>SecondsText</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>%1 belongs to another user (uid %2)</source>
        <translation>%1 należy do innego użytkownika (uid %2)</translation>
    </message>
    <message>
        <source>others can write %1 (mode %2)</source>
        <translation>%1 mogą zmieniać inni użytkownicy (tryb %2)</translation>
    </message>
    <message>
        <source>its folder %1: %2</source>
        <translation>jego folder %1: %2</translation>
    </message>
    <message>
        <source>its folder %1</source>
        <translation>jego folder %1</translation>
    </message>
    <message>
        <source>it</source>
        <translation>plik</translation>
    </message>
    <message>
        <source>a new file cannot be made beside it: %1</source>
        <translation>nie można utworzyć obok niego nowego pliku: %1</translation>
    </message>
</context>
<context>
    <name>TCableWiring</name>
    <message>
        <source>must be low, high or none</source>
        <translation>musi być low, high albo none</translation>
    </message>
    <message>
        <source>takes no bit when backlight_active is none: leave it out</source>
        <translation>nie przyjmuje bitu, gdy backlight_active to none: pomiń ten klucz</translation>
    </message>
    <message>
        <source>is missing: the wiring names the bit of each of %1</source>
        <translation>nie jest ustawiony: okablowanie podaje bit każdej z linii %1</translation>
    </message>
    <message>
        <source>must be a bit number from 0 to 7</source>
        <translation>musi być numerem bitu od 0 do 7</translation>
    </message>
    <message>
        <source>uses bit %1, as %2 does</source>
        <translation>używa bitu %1, tak jak %2</translation>
    </message>
</context>
<context>
    <name>TChipOwnerBackend</name>
    <message>
        <source>the display is in use by PID %1</source>
        <translation>wyświetlacza używa proces o PID %1</translation>
    </message>
</context>
<context>
    <name>TDeviceMessages</name>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>TFtFailure</name>
    <message>
        <source>permission denied</source>
        <translation>brak uprawnień</translation>
    </message>
    <message>
        <source>its strings cannot be read</source>
        <translation>nie można odczytać jego opisu ani numeru seryjnego</translation>
    </message>
    <message>
        <source>cannot be opened, %1</source>
        <translation>nie można go otworzyć, %1</translation>
    </message>
    <message>
        <source>see %1</source>
        <translation>zob. %1</translation>
    </message>
    <message>
        <source>needs the udev rule %1 and the chip plugged in after it is installed; %2</source>
        <translation>potrzebna jest reguła udev %1 i układ podłączony po jej zainstalowaniu; %2</translation>
    </message>
    <message>
        <source>no readable description</source>
        <translation>brak czytelnego opisu</translation>
    </message>
    <message>
        <source>serial %1</source>
        <translation>numer seryjny %1</translation>
    </message>
    <message>
        <source>no readable serial number</source>
        <translation>brak czytelnego numeru seryjnego</translation>
    </message>
    <message>
        <source>start with --description and one of the descriptions attached, or set [device] description</source>
        <translation>uruchom z --description i opisem jednego z podłączonych układów albo ustaw [device] description</translation>
    </message>
    <message>
        <source>start with --serial and one of the serial numbers attached, or set [device] serial</source>
        <translation>uruchom z --serial i numerem seryjnym jednego z podłączonych układów albo ustaw [device] serial</translation>
    </message>
    <message>
        <source>start with --description &quot;%1&quot; or set [device] description</source>
        <translation>uruchom z --description &quot;%1&quot; albo ustaw [device] description</translation>
    </message>
    <message>
        <source>start with --serial %1 or set [device] serial</source>
        <translation>uruchom z --serial %1 albo ustaw [device] serial</translation>
    </message>
    <message>
        <source>device not found (no FTDI device is attached)</source>
        <translation>nie znaleziono urządzenia (nie podłączono żadnego urządzenia FTDI)</translation>
    </message>
    <message>
        <source>device not found (no FT232 with the description &quot;%1&quot;; attached: %2)</source>
        <translation>nie znaleziono urządzenia (brak FT232 z opisem &quot;%1&quot;; podłączone: %2)</translation>
    </message>
    <message>
        <source>device not found (no FT232 with the serial number &quot;%1&quot;; attached: %2)</source>
        <translation>nie znaleziono urządzenia (brak FT232 z numerem seryjnym &quot;%1&quot;; podłączone: %2)</translation>
    </message>
    <message>
        <source>write timed out</source>
        <translation>przekroczono limit czasu zapisu</translation>
    </message>
    <message>
        <source>device unplugged</source>
        <translation>urządzenie odłączone</translation>
    </message>
    <message>
        <source>the chip stalled the write</source>
        <translation>układ wstrzymał zapis</translation>
    </message>
    <message>
        <source>write failed (%1)</source>
        <translation>zapis nie powiódł się (%1)</translation>
    </message>
    <message>
        <source>cannot start libusb</source>
        <translation>nie można zainicjować libusb</translation>
    </message>
    <message>
        <source>cannot list the USB devices (%1)</source>
        <translation>nie można pobrać listy urządzeń USB (%1)</translation>
    </message>
    <message>
        <source>unable to claim USB device: is it used by another driver?</source>
        <translation>nie można przejąć urządzenia USB: czy używa go inny sterownik?</translation>
    </message>
    <message>
        <source>cannot open the device (%1)</source>
        <translation>nie można otworzyć urządzenia (%1)</translation>
    </message>
    <message>
        <source>the chip took no bytes</source>
        <translation>układ nie przyjął żadnych bajtów</translation>
    </message>
    <message>
        <source>the chip refused the baud rate %1 (%2)</source>
        <translation>układ odrzucił szybkość transmisji %1 (%2)</translation>
    </message>
    <message>
        <source>the chip refused bit-bang mode (%1)</source>
        <translation>układ odrzucił tryb bit-bang (%1)</translation>
    </message>
    <message>
        <source>device not found (no chip backend is set up)</source>
        <translation>nie znaleziono urządzenia (nie ustawiono obsługi układu)</translation>
    </message>
    <message>
        <source>the chip gave no device handle</source>
        <translation>układ nie zwrócił uchwytu urządzenia</translation>
    </message>
    <message>
        <source>no device is open as handle %1</source>
        <translation>żadne urządzenie nie jest otwarte jako uchwyt %1</translation>
    </message>
</context>
<context>
    <name>TFtLcd</name>
    <message>
        <source>Device inaccessible</source>
        <translation>Device inaccessible</translation>
    </message>
</context>
<context>
    <name>TImapConnection</name>
    <message>
        <source>bytes after the STARTTLS reply</source>
        <translation>bajty po odpowiedzi na STARTTLS</translation>
    </message>
    <message>
        <source>a response before the connection was ready</source>
        <translation>odpowiedź, zanim połączenie było gotowe</translation>
    </message>
    <message>
        <source>more than %1 untagged responses to one command</source>
        <translation>liczba odpowiedzi nieoznaczonych na jedno polecenie przekracza %1</translation>
    </message>
    <message>
        <source>a continuation request to no command</source>
        <translation>żądanie kontynuacji, choć nie wysłano polecenia</translation>
    </message>
    <message>
        <source>a tagged response to no command: %1</source>
        <translation>odpowiedź ze znacznikiem, choć nie wysłano polecenia: %1</translation>
    </message>
    <message>
        <source>no &quot;* OK&quot;, &quot;* PREAUTH&quot; or &quot;* BYE&quot;</source>
        <translation>brak &quot;* OK&quot;, &quot;* PREAUTH&quot; ani &quot;* BYE&quot;</translation>
    </message>
    <message>
        <source>an unexpected completion: %1</source>
        <translation>nieoczekiwane zakończenie polecenia: %1</translation>
    </message>
    <message>
        <source>the user name or password is not ASCII, and the server offers neither AUTH=PLAIN nor LITERAL+ to carry it</source>
        <translation>nazwa użytkownika lub hasło zawiera znaki spoza ASCII, a serwer nie oferuje ani AUTH=PLAIN, ani LITERAL+, by je przesłać</translation>
    </message>
    <message>
        <source>a completion to no command</source>
        <translation>zakończenie polecenia, choć żadnego nie wysłano</translation>
    </message>
</context>
<context>
    <name>TImapNews</name>
    <message>
        <source>the IDLE ended without a DONE</source>
        <translation>IDLE zakończyło się bez DONE</translation>
    </message>
</context>
<context>
    <name>TImapReader</name>
    <message>
        <source>no space after the status</source>
        <translation>brak spacji po statusie odpowiedzi</translation>
    </message>
    <message>
        <source>an empty response code</source>
        <translation>pusty kod odpowiedzi</translation>
    </message>
    <message>
        <source>a response code without its &quot;]&quot;</source>
        <translation>kod odpowiedzi bez zamykającego &quot;]&quot;</translation>
    </message>
    <message>
        <source>no &quot;(&quot; before the STATUS list</source>
        <translation>brak &quot;(&quot; przed listą STATUS</translation>
    </message>
    <message>
        <source>a STATUS item without a value</source>
        <translation>element STATUS bez wartości</translation>
    </message>
    <message>
        <source>an UNSEEN count that does not fit 32 bits: %1</source>
        <translation>liczba UNSEEN nie mieści się w 32 bitach: %1</translation>
    </message>
    <message>
        <source>a STATUS item whose value is not a number</source>
        <translation>element STATUS, którego wartość nie jest liczbą</translation>
    </message>
    <message>
        <source>a STATUS list without its &quot;)&quot;</source>
        <translation>lista STATUS bez zamykającego &quot;)&quot;</translation>
    </message>
    <message>
        <source>text after the STATUS list</source>
        <translation>tekst po liście STATUS</translation>
    </message>
    <message>
        <source>no &quot;(&quot; before the FETCH list</source>
        <translation>brak &quot;(&quot; przed listą FETCH</translation>
    </message>
    <message>
        <source>a FETCH item without a name</source>
        <translation>element FETCH bez nazwy</translation>
    </message>
    <message>
        <source>a FETCH section without its &quot;]&quot;</source>
        <translation>sekcja FETCH bez zamykającego &quot;]&quot;</translation>
    </message>
    <message>
        <source>a FETCH section&apos;s origin without its &quot;&gt;&quot;</source>
        <translation>pozycja początkowa sekcji FETCH bez zamykającego &quot;&gt;&quot;</translation>
    </message>
    <message>
        <source>a FETCH item without a value</source>
        <translation>element FETCH bez wartości</translation>
    </message>
    <message>
        <source>a FETCH section that is not a string</source>
        <translation>sekcja FETCH, która nie jest napisem</translation>
    </message>
    <message>
        <source>a FETCH UID that is not a 32-bit number</source>
        <translation>UID w FETCH, który nie jest liczbą 32-bitową</translation>
    </message>
    <message>
        <source>a FETCH item whose value cannot be read</source>
        <translation>element FETCH, którego wartości nie można odczytać</translation>
    </message>
    <message>
        <source>a FETCH list without its &quot;)&quot;</source>
        <translation>lista FETCH bez zamykającego &quot;)&quot;</translation>
    </message>
    <message>
        <source>text after the FETCH list</source>
        <translation>tekst po liście FETCH</translation>
    </message>
    <message>
        <source>a SEARCH result that is not a 32-bit number</source>
        <translation>wynik SEARCH, który nie jest liczbą 32-bitową</translation>
    </message>
    <message>
        <source>text after the SEARCH numbers</source>
        <translation>tekst po numerach SEARCH</translation>
    </message>
    <message>
        <source>a message number that does not fit 32 bits</source>
        <translation>numer wiadomości nie mieści się w 32 bitach</translation>
    </message>
    <message>
        <source>no space after the message number</source>
        <translation>brak spacji po numerze wiadomości</translation>
    </message>
    <message>
        <source>no mailbox in the STATUS response</source>
        <translation>brak skrzynki w odpowiedzi STATUS</translation>
    </message>
    <message>
        <source>nothing after &quot;* &quot;</source>
        <translation>nic po &quot;* &quot;</translation>
    </message>
    <message>
        <source>a literal of more than %1 octets</source>
        <translation>literał mający więcej oktetów niż %1</translation>
    </message>
    <message>
        <source>a response longer than %1 octets outside its literals</source>
        <translation>odpowiedź mająca poza literałami więcej oktetów niż %1</translation>
    </message>
    <message>
        <source>a line not ended by CRLF</source>
        <translation>wiersz niezakończony znakami CRLF</translation>
    </message>
    <message>
        <source>no space after &quot;*&quot;</source>
        <translation>brak spacji po &quot;*&quot;</translation>
    </message>
    <message>
        <source>no tag, &quot;*&quot; or &quot;+&quot; at the start</source>
        <translation>brak znacznika, &quot;*&quot; ani &quot;+&quot; na początku</translation>
    </message>
    <message>
        <source>no space after the tag</source>
        <translation>brak spacji po znaczniku</translation>
    </message>
    <message>
        <source>no OK, NO or BAD after the tag</source>
        <translation>brak OK, NO ani BAD po znaczniku</translation>
    </message>
</context>
<context>
    <name>TImapSession</name>
    <message>
        <source>the mailbox name is empty</source>
        <translation>nazwa skrzynki jest pusta</translation>
    </message>
    <message>
        <source>no UNSEEN count for the mailbox before the OK</source>
        <translation>brak liczby UNSEEN dla skrzynki przed OK</translation>
    </message>
</context>
<context>
    <name>TIniCopy</name>
    <message>
        <source>no private copy of it can be made: %1</source>
        <translation>nie można utworzyć jego prywatnej kopii: %1</translation>
    </message>
    <message>
        <source>the copy written cannot be read back: %1</source>
        <translation>nie można odczytać zapisanej kopii: %1</translation>
    </message>
</context>
<context>
    <name>TKeyring</name>
    <message>
        <source>keyring: cannot be loaded: %1</source>
        <translation>pęk kluczy: nie można go wczytać: %1</translation>
    </message>
    <message>
        <source>no keyring backend is chosen</source>
        <translation>nie wybrano obsługi pęku kluczy</translation>
    </message>
    <message>
        <source>keyring: %1</source>
        <translation>pęk kluczy: %1</translation>
    </message>
    <message>
        <source>the keyring gave no reason</source>
        <translation>pęk kluczy nie podał powodu</translation>
    </message>
</context>
<context>
    <name>TLoginEngine</name>
    <message>
        <source>a second challenge, after the token&apos;s refusal</source>
        <translation>drugie wyzwanie po odrzuceniu tokenu</translation>
    </message>
    <message>
        <source>a second challenge, after the login was cancelled</source>
        <translation>drugie wyzwanie po przerwaniu logowania</translation>
    </message>
    <message>
        <source>a TLS record, not text</source>
        <translation>rekord TLS zamiast tekstu</translation>
    </message>
</context>
<context>
    <name>TM_form</name>
    <message>
        <source>Test Bit Bang</source>
        <translation>Test Bit Bang</translation>
    </message>
    <message>
        <source>Open FT232</source>
        <translation>Open FT232</translation>
    </message>
    <message>
        <source>Close Ft232</source>
        <translation>Close Ft232</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>CG ram</source>
        <translation>CG ram</translation>
    </message>
    <message>
        <source>Podświetlenie</source>
        <translation>Podświetlenie</translation>
    </message>
    <message>
        <source>CLR</source>
        <translation>CLR</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Poczta</source>
        <translation>Poczta</translation>
    </message>
    <message>
        <source>Ustawienia poczty…</source>
        <translation>Ustawienia poczty…</translation>
    </message>
    <message>
        <source>Sprawdź teraz</source>
        <translation>Sprawdź teraz</translation>
    </message>
    <message>
        <source>Nowe maile: %1</source>
        <translation>Nowe maile: %1</translation>
    </message>
    <message>
        <source>Błąd połączenia z serwerem POP3</source>
        <translation>Błąd połączenia z serwerem POP3</translation>
    </message>
    <message>
        <source>Poczta niedostępna: </source>
        <translation>Poczta niedostępna: </translation>
    </message>
</context>
<context>
    <name>TMailAccount</name>
    <message>
        <source>%1 unseen message</source>
        <translation>nieprzeczytane: %1</translation>
    </message>
    <message>
        <source>%1 unseen messages</source>
        <translation>nieprzeczytane: %1</translation>
    </message>
    <message>
        <source>%1 message</source>
        <translation>wiadomości: %1</translation>
    </message>
    <message>
        <source>%1 messages</source>
        <translation>wiadomości: %1</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>niepowodzenie: %1</translation>
    </message>
    <message>
        <source>failed: %1 (%2)</source>
        <translation>niepowodzenie: %1 (%2)</translation>
    </message>
    <message>
        <source>unknown protocol</source>
        <translation>nieznany protokół</translation>
    </message>
    <message>
        <source>Wiadomości w skrzynce: %1</source>
        <translation>Wiadomości w skrzynce: %1</translation>
    </message>
    <message>
        <source>Brak hasła: %1</source>
        <translation>Brak hasła: %1</translation>
    </message>
    <message>
        <source>Błąd: %1</source>
        <translation>Błąd: %1</translation>
    </message>
</context>
<context>
    <name>TMailDialer</name>
    <message>
        <source>no answer within %1</source>
        <translation>brak odpowiedzi w ciągu %1</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>odrzucone</translation>
    </message>
</context>
<context>
    <name>TMailFailure</name>
    <message>
        <source>connection</source>
        <translation>połączenie</translation>
    </message>
    <message>
        <source>TLS handshake</source>
        <translation>uzgadnianie TLS</translation>
    </message>
    <message>
        <source>greeting</source>
        <translation>powitanie</translation>
    </message>
    <message>
        <source>password</source>
        <translation>hasło</translation>
    </message>
    <message>
        <source>the server&apos;s greeting refused the session</source>
        <translation>serwer odrzucił sesję już w powitaniu</translation>
    </message>
    <message>
        <source>refused by the server</source>
        <translation>serwer odmówił</translation>
    </message>
    <message>
        <source>%1 refused by the server</source>
        <translation>serwer odrzucił %1</translation>
    </message>
    <message>
        <source>the server does not speak TLS on this port: use starttls or port %1</source>
        <translation>serwer nie używa TLS na tym porcie: ustaw starttls albo port %1</translation>
    </message>
    <message>
        <source>mend password_command (what it prints)</source>
        <translation>popraw password_command (to, co wypisuje)</translation>
    </message>
    <message>
        <source>enter the password again in Ustawienia poczty, which rewrites the keyring entry</source>
        <translation>wpisz hasło ponownie w oknie Ustawienia poczty, które zapisze je na nowo w pęku kluczy</translation>
    </message>
    <message>
        <source>for a server with a private CA, name the CA&apos;s certificate in ca_file (Ustawienia poczty has a field for it)</source>
        <translation>jeśli serwer ma własny urząd certyfikacji (CA), wskaż jego certyfikat w ca_file (jest na to pole w oknie Ustawienia poczty)</translation>
    </message>
    <message>
        <source>the certificate&apos;s issuer is neither the CA in ca_file nor one the system trusts</source>
        <translation>wystawcą certyfikatu nie jest ani CA z ca_file, ani żaden zaufany przez system</translation>
    </message>
    <message>
        <source>this port expects TLS from the first byte: set security to tls</source>
        <translation>ten port wymaga TLS od pierwszego bajtu: ustaw security na tls</translation>
    </message>
    <message>
        <source>host not found</source>
        <translation>nie znaleziono hosta</translation>
    </message>
    <message>
        <source>time-out: the host name lookup took over %1</source>
        <translation>limit czasu: wyszukiwanie nazwy hosta trwało ponad %1</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>połączenie odrzucone</translation>
    </message>
    <message>
        <source>time-out: no connection within %1</source>
        <translation>limit czasu: brak połączenia w ciągu %1</translation>
    </message>
    <message>
        <source>time-out: the exchange took over %1, waiting for the %2</source>
        <translation>limit czasu: wymiana trwała ponad %1 (oczekiwano: %2)</translation>
    </message>
    <message>
        <source>TLS handshake failed: %1</source>
        <translation>uzgadnianie TLS nie powiodło się: %1</translation>
    </message>
    <message>
        <source>server certificate rejected: %1</source>
        <translation>odrzucono certyfikat serwera: %1</translation>
    </message>
    <message>
        <source>the server does not offer %1</source>
        <translation>serwer nie oferuje %1</translation>
    </message>
    <message>
        <source>the server does not offer %1: %2</source>
        <translation>serwer nie oferuje %1: %2</translation>
    </message>
    <message>
        <source>the server is busy, try again later: %1</source>
        <translation>serwer jest zajęty, spróbuj później: %1</translation>
    </message>
    <message>
        <source>malformed %1: %2</source>
        <translation>błędna wiadomość serwera (%1): %2</translation>
    </message>
    <message>
        <source>connection closed by the server, waiting for the %1</source>
        <translation>serwer zamknął połączenie (oczekiwano: %1)</translation>
    </message>
    <message>
        <source>network error during the %1: %2</source>
        <translation>błąd sieci (etap: %1): %2</translation>
    </message>
    <message>
        <source>unusable login: %1</source>
        <translation>nieprawidłowe dane logowania: %1</translation>
    </message>
    <message>
        <source>the server refuses logins on this connection (LOGINDISABLED): set security to starttls or tls</source>
        <translation>serwer nie przyjmuje logowania na tym połączeniu (LOGINDISABLED): ustaw security na starttls albo tls</translation>
    </message>
    <message>
        <source>the server refused this password: enter it again in Ustawienia poczty</source>
        <translation>serwer odrzucił to hasło: wpisz je ponownie w oknie Ustawienia poczty</translation>
    </message>
    <message>
        <source>the server refused this password: %1</source>
        <translation>serwer odrzucił to hasło: %1</translation>
    </message>
    <message>
        <source>the server logged the connection in at once (PREAUTH) without TLS, and would keep it plain: set security to tls</source>
        <translation>serwer zalogował połączenie od razu (PREAUTH) bez TLS i pozostawiłby je nieszyfrowane: ustaw security na tls</translation>
    </message>
    <message>
        <source>%1 reply</source>
        <translation>odpowiedź na %1</translation>
    </message>
</context>
<context>
    <name>TMailSettingsDialog</name>
    <message>
        <source>brak</source>
        <translation>brak</translation>
    </message>
    <message>
        <source>hasło</source>
        <translation>hasło</translation>
    </message>
    <message>
        <source>token OAuth2</source>
        <translation>token OAuth2</translation>
    </message>
    <message>
        <source>Polecenie hasła:</source>
        <translation>Polecenie hasła:</translation>
    </message>
    <message>
        <source>puste: hasło z pęku kluczy</source>
        <translation>puste: hasło z pęku kluczy</translation>
    </message>
    <message>
        <source>Hasło:</source>
        <translation>Hasło:</translation>
    </message>
    <message>
        <source>puste: bez zmian</source>
        <translation>puste: bez zmian</translation>
    </message>
    <message>
        <source>Polecenie tokenu:</source>
        <translation>Polecenie tokenu:</translation>
    </message>
    <message>
        <source>np. pizauth show gmail</source>
        <translation>np. pizauth show gmail</translation>
    </message>
    <message>
        <source>Token:</source>
        <translation>Token:</translation>
    </message>
    <message>
        <source>z polecenia tokenu</source>
        <translation>z polecenia tokenu</translation>
    </message>
    <message>
        <source>Ustawienia poczty</source>
        <translation>Ustawienia poczty</translation>
    </message>
    <message>
        <source>Dodaj</source>
        <translation>Dodaj</translation>
    </message>
    <message>
        <source>Usuń</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>numer konta</source>
        <translation>numer konta</translation>
    </message>
    <message>
        <source>domyślny</source>
        <translation>domyślny</translation>
    </message>
    <message>
        <source>włączona po uruchomieniu</source>
        <translation>włączona po uruchomieniu</translation>
    </message>
    <message>
        <source>Nadawca i temat na wyświetlaczu</source>
        <translation>Nadawca i temat na wyświetlaczu</translation>
    </message>
    <message>
        <source>puste: nic nie uruchamia</source>
        <translation>puste: nic nie uruchamia</translation>
    </message>
    <message>
        <source>Wyczyść po przeczytaniu</source>
        <translation>Wyczyść po przeczytaniu</translation>
    </message>
    <message>
        <source>Uruchamiaj przy logowaniu</source>
        <translation>Uruchamiaj przy logowaniu</translation>
    </message>
    <message>
        <source>tylko systemowe</source>
        <translation>tylko systemowe</translation>
    </message>
    <message>
        <source>Wybierz…</source>
        <translation>Wybierz…</translation>
    </message>
    <message>
        <source>Sprawdź teraz</source>
        <translation>Sprawdź teraz</translation>
    </message>
    <message>
        <source>Konto:</source>
        <translation>Konto:</translation>
    </message>
    <message>
        <source>Skrót:</source>
        <translation>Skrót:</translation>
    </message>
    <message>
        <source>Protokół:</source>
        <translation>Protokół:</translation>
    </message>
    <message>
        <source>Serwer:</source>
        <translation>Serwer:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Zabezpieczenie:</source>
        <translation>Zabezpieczenie:</translation>
    </message>
    <message>
        <source>Plik CA:</source>
        <translation>Plik CA:</translation>
    </message>
    <message>
        <source>Użytkownik:</source>
        <translation>Użytkownik:</translation>
    </message>
    <message>
        <source>Logowanie:</source>
        <translation>Logowanie:</translation>
    </message>
    <message>
        <source>Skrzynka IMAP:</source>
        <translation>Skrzynka IMAP:</translation>
    </message>
    <message>
        <source>Okno skrzynki:</source>
        <translation>Okno skrzynki:</translation>
    </message>
    <message>
        <source>Sprawdzaj co (s):</source>
        <translation>Sprawdzaj co (s):</translation>
    </message>
    <message>
        <source>Poczta:</source>
        <translation>Poczta:</translation>
    </message>
    <message>
        <source>Nowa poczta:</source>
        <translation>Nowa poczta:</translation>
    </message>
    <message>
        <source>Polecenie przy nowej poczcie:</source>
        <translation>Polecenie przy nowej poczcie:</translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation>Zapisz</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Konto %1</source>
        <translation>Konto %1</translation>
    </message>
    <message>
        <source>Konto %1 (%2)</source>
        <translation>Konto %1 (%2)</translation>
    </message>
    <message>
        <source>%1 (port %2)</source>
        <translation>%1 (port %2)</translation>
    </message>
    <message>
        <source>Plik CA</source>
        <translation>Plik CA</translation>
    </message>
    <message>
        <source>Certyfikaty PEM (*.pem *.crt);;Wszystkie pliki (*)</source>
        <translation>Certyfikaty PEM (*.pem *.crt);;Wszystkie pliki (*)</translation>
    </message>
    <message>
        <source>Sprawdzam…</source>
        <translation>Sprawdzam…</translation>
    </message>
</context>
<context>
    <name>TModuleWindow</name>
    <message>
        <source>Simulated LCD %1</source>
        <translation>Symulowany LCD %1</translation>
    </message>
</context>
<context>
    <name>TNewMailAction</name>
    <message>
        <source>%1 failed with exit status %2 (the command cannot be run)</source>
        <translation>polecenie %1 zakończyło się kodem wyjścia %2 (polecenia nie można uruchomić)</translation>
    </message>
    <message>
        <source>%1 failed with exit status %2 (no such command)</source>
        <translation>polecenie %1 zakończyło się kodem wyjścia %2 (nie ma takiego polecenia)</translation>
    </message>
    <message>
        <source>%1 failed with exit status %2</source>
        <translation>polecenie %1 zakończyło się kodem wyjścia %2</translation>
    </message>
    <message>
        <source>%1 could not be started: %2: %3</source>
        <translation>nie udało się uruchomić polecenia %1: %2: %3</translation>
    </message>
    <message>
        <source>%1 was not run again: the last one still runs</source>
        <translation>polecenie %1 nie zostało uruchomione ponownie: poprzednie wciąż działa</translation>
    </message>
    <message>
        <source>%1 was ended after running for %2</source>
        <translation>polecenie %1 zostało przerwane po %2 działania</translation>
    </message>
    <message>
        <source>%1 was ended by a signal</source>
        <translation>polecenie %1 zostało przerwane sygnałem</translation>
    </message>
</context>
<context>
    <name>TPasswordCommand</name>
    <message>
        <source>printed a first line longer than %1 octets</source>
        <translation>wypisało pierwszy wiersz mający więcej oktetów niż %1</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>nie zostało uruchomione przez %1: %2</translation>
    </message>
    <message>
        <source>gave no answer within %1</source>
        <translation>nie odpowiedziało w ciągu %1</translation>
    </message>
    <message>
        <source>was ended by a signal</source>
        <translation>zostało przerwane sygnałem</translation>
    </message>
    <message>
        <source>failed with exit status %1</source>
        <translation>zakończyło się kodem wyjścia %1</translation>
    </message>
    <message>
        <source>printed no password</source>
        <translation>nie wypisało hasła</translation>
    </message>
    <message>
        <source>printed a password that is not UTF-8</source>
        <translation>wypisało hasło, które nie jest zapisane w UTF-8</translation>
    </message>
</context>
<context>
    <name>TPasswordPrompt</name>
    <message>
        <source>Hasło IMAP</source>
        <translation>Hasło IMAP</translation>
    </message>
    <message>
        <source>Hasło POP3</source>
        <translation>Hasło POP3</translation>
    </message>
    <message>
        <source>Hasło dla %1:</source>
        <translation>Hasło dla %1:</translation>
    </message>
    <message>
        <source>Hasło dla %1 (%2):</source>
        <translation>Hasło dla %1 (%2):</translation>
    </message>
</context>
<context>
    <name>TPop3Session</name>
    <message>
        <source>more than one reply for one command</source>
        <translation>więcej niż jedna odpowiedź na jedno polecenie</translation>
    </message>
    <message>
        <source>more than %1 octets</source>
        <translation>więcej oktetów niż %1</translation>
    </message>
    <message>
        <source>a line longer than %1 octets</source>
        <translation>wiersz mający więcej oktetów niż %1</translation>
    </message>
    <message>
        <source>a line not ended by CRLF</source>
        <translation>wiersz niezakończony znakami CRLF</translation>
    </message>
    <message>
        <source>no +OK or -ERR at the start of the line</source>
        <translation>brak +OK ani -ERR na początku wiersza</translation>
    </message>
    <message>
        <source>more than one line for one command</source>
        <translation>więcej niż jeden wiersz na jedno polecenie</translation>
    </message>
    <message>
        <source>more than %1 lines</source>
        <translation>więcej wierszy niż %1</translation>
    </message>
    <message>
        <source>no message count that fits 32 bits in &quot;%1&quot;</source>
        <translation>brak liczby wiadomości mieszczącej się w 32 bitach w &quot;%1&quot;</translation>
    </message>
    <message>
        <source>a reply to no command</source>
        <translation>odpowiedź, choć nie wysłano polecenia</translation>
    </message>
    <message>
        <source>a reply before the connection was ready</source>
        <translation>odpowiedź, zanim połączenie było gotowe</translation>
    </message>
    <message>
        <source>a reply to no command, before the login</source>
        <translation>odpowiedź przed logowaniem, choć nie wysłano polecenia</translation>
    </message>
    <message>
        <source>no unique id of message %1 in &quot;%2&quot;</source>
        <translation>brak unikalnego identyfikatora wiadomości %1 w &quot;%2&quot;</translation>
    </message>
</context>
<context>
    <name>TProcessLock</name>
    <message>
        <source>the lock file %1 cannot be opened: %2</source>
        <translation>nie można otworzyć pliku blokady %1: %2</translation>
    </message>
    <message>
        <source>the lock file %1 cannot be locked: %2</source>
        <translation>nie można zablokować pliku blokady %1: %2</translation>
    </message>
</context>
<context>
    <name>TProgramModule</name>
    <message>
        <source>the program&apos;s own folder is unknown: /proc/self/exe cannot be read (%1) and the program was started as &quot;%2&quot;, %3</source>
        <translation>folder programu jest nieznany: nie można odczytać /proc/self/exe (%1), a program uruchomiono jako &quot;%2&quot;, %3</translation>
    </message>
    <message>
        <source>not by an absolute path</source>
        <translation>nie ścieżką bezwzględną</translation>
    </message>
    <message>
        <source>%1 is not looked for: %2</source>
        <translation>nie szukano %1: %2</translation>
    </message>
    <message>
        <source>%1 has no %2</source>
        <translation>%1 nie zawiera symbolu %2</translation>
    </message>
    <message>
        <source>%1 is of another build (its version %2, this program&apos;s %3)</source>
        <translation>%1 pochodzi z innej kompilacji (jego wersja %2, wersja tego programu %3)</translation>
    </message>
    <message>
        <source>%1 is neither in %2 nor in %3</source>
        <translation>nie znaleziono %1 ani w %2, ani w %3</translation>
    </message>
</context>
<context>
    <name>TSettingsKey</name>
    <message>
        <source>sender_subject or count_only</source>
        <translation>sender_subject albo count_only</translation>
    </message>
    <message>
        <source>pop3 or imap</source>
        <translation>pop3 albo imap</translation>
    </message>
    <message>
        <source>a number of seconds, at least 10</source>
        <translation>liczbą sekund, co najmniej 10</translation>
    </message>
    <message>
        <source>true or false</source>
        <translation>true albo false</translation>
    </message>
    <message>
        <source>a number from 1 to 65535</source>
        <translation>liczbą od 1 do 65535</translation>
    </message>
    <message>
        <source>none, starttls or tls</source>
        <translation>none, starttls albo tls</translation>
    </message>
    <message>
        <source>password or oauth2</source>
        <translation>password albo oauth2</translation>
    </message>
    <message>
        <source>up to 3 characters</source>
        <translation>tekstem o długości najwyżej 3 znaków</translation>
    </message>
</context>
<context>
    <name>TSettingsProblems</name>
    <message>
        <source>must be %1, not &quot;%2&quot;</source>
        <translation>musi być %1, nie &quot;%2&quot;</translation>
    </message>
</context>
<context>
    <name>TSettingsReader</name>
    <message>
        <source>cannot be created: %1</source>
        <translation>nie można go utworzyć: %1</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>nie można go odczytać: %1</translation>
    </message>
    <message>
        <source>is not an INI file</source>
        <translation>nie jest plikiem INI</translation>
    </message>
    <message>
        <source>unknown key %1</source>
        <translation>nieznany klucz %1</translation>
    </message>
    <message>
        <source>it is not an INI file</source>
        <translation>to nie jest plik INI</translation>
    </message>
    <message>
        <source>its private copy cannot be written</source>
        <translation>nie można zapisać jego prywatnej kopii</translation>
    </message>
</context>
<context>
    <name>TSimulatedBackend</name>
    <message>
        <source>device not found (no simulated chip with the description &quot;%1&quot;; the simulated chip is &quot;%2&quot;, serial number &quot;%3&quot;)</source>
        <translation>nie znaleziono urządzenia (brak symulowanego układu z opisem &quot;%1&quot;; symulowany układ to &quot;%2&quot;, numer seryjny &quot;%3&quot;)</translation>
    </message>
    <message>
        <source>device not found (no simulated chip with the serial number &quot;%1&quot;; the simulated chip is &quot;%2&quot;, serial number &quot;%3&quot;)</source>
        <translation>nie znaleziono urządzenia (brak symulowanego układu z numerem seryjnym &quot;%1&quot;; symulowany układ to &quot;%2&quot;, numer seryjny &quot;%3&quot;)</translation>
    </message>
    <message>
        <source>the simulated chip is already open</source>
        <translation>symulowany układ jest już otwarty</translation>
    </message>
</context>
<context>
    <name>TStoredPassword</name>
    <message>
        <source>no password_command, and no keyring to read: set password_command in ftlcd.conf, or use a desktop keyring (e.g. GNOME Keyring or KWallet); %1</source>
        <translation>brak password_command i brak pęku kluczy: ustaw password_command w ftlcd.conf albo użyj pęku kluczy pulpitu (np. GNOME Keyring lub KWallet); %1</translation>
    </message>
    <message>
        <source>no password_command, and %1</source>
        <translation>brak password_command, a %1</translation>
    </message>
    <message>
        <source>password_command %1</source>
        <translation>polecenie password_command %1</translation>
    </message>
    <message>
        <source>the keyring gave no answer within %1</source>
        <translation>pęk kluczy nie odpowiedział w ciągu %1</translation>
    </message>
    <message>
        <source>the keyring holds no password for %1</source>
        <translation>pęk kluczy nie ma hasła dla %1</translation>
    </message>
    <message>
        <source>no password_command: set it to a token helper such as pizauth or oama (%1 lists examples under OAuth2); %2</source>
        <translation>brak password_command: wpisz w nim polecenie pomocnika tokenów, np. pizauth albo oama (przykłady w %1, w części o OAuth2); %2</translation>
    </message>
</context>
<context>
    <name>TTrayIcon</name>
    <message>
        <source>Pokaż okno</source>
        <translation>Pokaż okno</translation>
    </message>
    <message>
        <source>Ukryj okno</source>
        <translation>Ukryj okno</translation>
    </message>
    <message>
        <source>Zakończ</source>
        <translation>Zakończ</translation>
    </message>
    <message>
        <source>ftlcd działa dalej w zasobniku systemowym</source>
        <translation>ftlcd działa dalej w zasobniku systemowym</translation>
    </message>
</context>
<context>
    <name>TWindowRun</name>
    <message>
        <source>The window does not open.</source>
        <translation>Okno nie zostanie otwarte.</translation>
    </message>
</context>
</TS>
