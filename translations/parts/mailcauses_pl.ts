<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
<context>
    <name>SecondsText</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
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
        <translation>drugie wezwanie, po odrzuceniu tokenu</translation>
    </message>
    <message>
        <source>a second challenge, after the login was cancelled</source>
        <translation>drugie wezwanie, po przerwaniu logowania</translation>
    </message>
    <message>
        <source>a TLS record, not text</source>
        <translation>rekord TLS zamiast tekstu</translation>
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
        <translation>powitanie serwera odrzuciło sesję</translation>
    </message>
    <message>
        <source>refused by the server</source>
        <translation>odrzucone przez serwer</translation>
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
    <name>TPasswordCommand</name>
    <message>
        <source>printed a first line longer than %1 octets</source>
        <translation>wypisało pierwszy wiersz dłuższy niż %1 oktetów</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>nie zostało uruchomione (%1): %2</translation>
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
        <translation>wypisało hasło, które nie jest w UTF-8</translation>
    </message>
</context>
<context>
    <name>TStoredPassword</name>
    <message>
        <source>no password_command: set it to a token helper such as pizauth or oama (window.md lists examples under OAuth2); %1</source>
        <translation>brak password_command: ustaw w nim pomocnika tokenów, np. pizauth albo oama (przykłady w window.md, w części o OAuth2); %1</translation>
    </message>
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
</context>
</TS>
