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
        <translation>certyfikat jest wystawiony dla %1, a nie dla %2 (jego nazwa CN %3 nie liczy się obok nich)</translation>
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
        <translation>więcej odpowiedzi nieoznaczonych na jedno polecenie niż %1</translation>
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
</context>
<context>
    <name>TImapNews</name>
    <message>
        <source>a continuation request to no command</source>
        <translation>żądanie kontynuacji, choć nie wysłano polecenia</translation>
    </message>
    <message>
        <source>a completion to no command</source>
        <translation>zakończenie polecenia, choć żadnego nie wysłano</translation>
    </message>
    <message>
        <source>the IDLE ended without a DONE</source>
        <translation>IDLE zakończyło się bez DONE</translation>
    </message>
</context>
<context>
    <name>TImapReader</name>
    <message>
        <source>no space after the status</source>
        <translation>brak spacji po statusie</translation>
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
        <translation>początek sekcji FETCH bez zamykającego &quot;&gt;&quot;</translation>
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
        <translation>wiersz niezakończony przez CRLF</translation>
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
        <source>a continuation request to no command</source>
        <translation>żądanie kontynuacji, choć nie wysłano polecenia</translation>
    </message>
    <message>
        <source>the mailbox name is empty</source>
        <translation>nazwa skrzynki jest pusta</translation>
    </message>
    <message>
        <source>no UNSEEN count for the mailbox before the OK</source>
        <translation>brak liczby UNSEEN dla skrzynki przed OK</translation>
    </message>
    <message>
        <source>a completion to no command</source>
        <translation>zakończenie polecenia, choć żadnego nie wysłano</translation>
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
        <translation>polecenie %1 zostało zakończone po %2 działania</translation>
    </message>
    <message>
        <source>%1 was ended by a signal</source>
        <translation>polecenie %1 zostało zakończone sygnałem</translation>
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
        <translation>wiersz niezakończony przez CRLF</translation>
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
    <name>TSettingsKey</name>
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
</TS>
