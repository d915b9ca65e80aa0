<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
<context>
    <name>TDeviceMessages</name>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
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
        <translation>%1 nie jest szukany: %2</translation>
    </message>
    <message>
        <source>%1 has no %2</source>
        <translation>%1 nie ma %2</translation>
    </message>
    <message>
        <source>%1 is of another build (its version %2, this program&apos;s %3)</source>
        <translation>%1 pochodzi z innej kompilacji (jego wersja %2, wersja programu %3)</translation>
    </message>
    <message>
        <source>%1 is neither in %2 nor in %3</source>
        <translation>%1 nie ma ani w %2, ani w %3</translation>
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
