#!/usr/bin/env python3
"""The web statements in a real browser (Chromium headless through Selenium).

Starts zentrix-server on a free loopback port with a fresh demo database, signs in as
the demo merchant, reads a fortnight's statement and sales total and compares them
with the station's getERF reply (through zxtool), downloads the CSV and the PDF,
checks the refusals (wrong password, repeated wrong passwords, another merchant's
CNPJ in the address, a POST without the session's token, markup in a demo name),
signs out and goes back. The employer's synthetic closing is compared with
getFuncSint. Screenshots of the two main pages go to /tmp.

Exit 77 (skipped) when Chromium, its driver or Selenium are missing.
"""
import datetime
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

SKIP = 77
try:
    from selenium import webdriver
    from selenium.common.exceptions import NoAlertPresentException, WebDriverException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support import expected_conditions as EC
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    print("SKIP: python3-selenium is not installed (./zx setup installs it)")
    sys.exit(SKIP)

CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")
DRIVER = shutil.which("chromedriver")
if not CHROMIUM or not DRIVER:
    print("SKIP: chromium / chromium-driver are not installed (./zx setup installs them)")
    sys.exit(SKIP)

SERVER = os.environ["ZX_SERVER_BIN"]
ZXTOOL = os.environ["ZXTOOL_BIN"]
SHOTS = os.environ.get("ZX_WEB_SHOTS", "/tmp")
MERCHANT, MERCHANT_PW = "BOACOMPRA", "2468"
EMPLOYER, EMPLOYER_PW = "HORIZONTE", "1357"
HOSTILE = "LUIZ <script>alert('zx')</script> PRADO"

failures = []
T0 = time.time()


def replaced(element):
    """Waits for a page to replace `element`. While the old document is being torn down
    the driver may answer with a generic inspector error instead of a stale reference."""
    def gone(_driver):
        try:
            element.is_enabled()
            return False
        except WebDriverException:  # stale references are WebDriverExceptions too
            return True
    return gone


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what + f"  [{time.time() - T0:.1f} s]")
    if not ok:
        failures.append(what)


def cents(text):
    text = text.strip().replace(".", "").replace(",", ".")
    return round(float(text) * 100)


def start_server(work):
    db = os.path.join(work, "zentrix.sqlite")
    proc = subprocess.Popen(
        [SERVER, "--db", db, "--listen", "127.0.0.1:0", "--seed", "demo", "--quiet"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    deadline = time.time() + 30
    while time.time() < deadline:
        line = proc.stdout.readline()
        m = re.search(r"listening \S*:(\d+)", line)
        if m:
            return proc, int(m.group(1)), db
        if proc.poll() is not None:
            break
    proc.kill()
    raise SystemExit("zentrix-server did not start")


def soap_values(base, operation, fields, column):
    """The given column of every record of a kv2 reply, through the station's own client."""
    record = "".join(f"<{k}>{v}</{k}>" for k, v in fields.items())
    request = ("<?xml version='1.0' standalone='yes'?><DATASET><REGISTRO>" + record
               + "</REGISTRO></DATASET>")
    out = subprocess.run([ZXTOOL, "call", "--base", base, "kv2", operation, "prmCons=" + request],
                         capture_output=True, text=True, timeout=30).stdout
    return re.findall(rf"<{column}>([^<]*)</{column}>", out)


def competence_of(day):
    """Competence (month, year) of a sale date and its fortnight: 21st-5th is the first."""
    first = day.replace(day=1)
    month = (first + datetime.timedelta(days=32)).replace(day=1) if day.day > 20 else first
    fortnight = 2 if 6 <= day.day <= 20 else 1
    return f"{month.month:02d}/{month.year}", fortnight


def wait_file(folder, suffix, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        done = [f for f in os.listdir(folder) if f.endswith(suffix)]
        if done:
            return os.path.join(folder, done[0])
        time.sleep(0.1)
    return None


def desktop(driver):
    """A 1280x800 page area, whatever the window's own frame takes."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False})


def click_and_wait(driver, element_id):
    """Clicks a control that sends its form and waits for the answer page."""
    element = driver.find_element(By.ID, element_id)
    element.click()
    WebDriverWait(driver, 15).until(replaced(element))


def sign_in(driver, root, user, password):
    driver.get(root)
    driver.find_element(By.ID, "login").clear()
    driver.find_element(By.ID, "login").send_keys(user)
    senha = driver.find_element(By.ID, "senha")
    senha.send_keys(password)
    senha.submit()
    # The answer page has replaced the form before anything reads it.
    WebDriverWait(driver, 15).until(replaced(senha))


def main():
    started = time.time()
    work = tempfile.mkdtemp(prefix="zxweb-")
    downloads = os.path.join(work, "downloads")
    os.makedirs(downloads)
    proc, port, db = start_server(work)
    base = f"http://127.0.0.1:{port}/"
    root = base + "relatorios/"
    opts = webdriver.ChromeOptions()
    opts.binary_location = CHROMIUM
    for a in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--disable-gpu",
              "--window-size=1280,800", "--lang=pt-BR"):
        opts.add_argument(a)
    opts.add_experimental_option("prefs", {
        "download.default_directory": downloads, "download.prompt_for_download": False,
        "plugins.always_open_pdf_externally": True})
    driver = webdriver.Chrome(service=Service(DRIVER), options=opts)
    try:
        driver.execute_cdp_cmd("Page.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": downloads})
        desktop(driver)
        merchant_cnpj = sqlite3.connect(db).execute(
            "SELECT EMPRE_USUAR FROM KV_USUARIO WHERE LOGIN_USUAR = ?", (MERCHANT,)).fetchone()[0]
        other_cnpj = sqlite3.connect(db).execute(
            "SELECT CNPJ_FORNE FROM KV_FORNECEDOR WHERE CNPJ_FORNE <> ? AND SITUA_FORNE = '1'",
            (merchant_cnpj,)).fetchone()[0]

        # A wrong password keeps the login page, with the refusal.
        sign_in(driver, root, MERCHANT, "9999")
        check(driver.find_elements(By.ID, "senha")
              and "Usuário ou senha inválidos" in driver.find_element(By.ID, "erro").text,
              "wrong password refused")

        # The demo merchant; the fortnight holding the sale of the name with markup.
        sign_in(driver, root, MERCHANT, MERCHANT_PW)
        check(driver.current_url.startswith(root + "vendas"), "merchant lands on the sales page")
        compet, fortnight = competence_of(datetime.date.today() - datetime.timedelta(days=6))
        field = driver.find_element(By.ID, "compet")
        field.clear()
        field.send_keys(compet)
        driver.find_element(By.CSS_SELECTOR, f"input[name=quinz][value='{fortnight}']").click()
        click_and_wait(driver, "consultar")
        check(f"Competência {compet}" in driver.find_element(By.ID, "titulo").text,
              f"statement of {compet}, fortnight {fortnight} shown")
        lines = [[td.text for td in tr.find_elements(By.TAG_NAME, "td")]
                 for tr in driver.find_elements(By.CSS_SELECTOR, "#extrato tbody tr")]
        page_values = [cents(l[1]) for l in lines]
        total = cents(driver.find_elements(By.CSS_SELECTOR, "#vendas tfoot td")[-1].text)
        rows = len(driver.find_elements(By.CSS_SELECTOR, "#vendas tbody tr"))
        erf = [cents(v) for v in soap_values(base, "getERF", {
            "LOGIN_USER": MERCHANT, "SENHA_USER": MERCHANT_PW, "CNPJ_FORNE": merchant_cnpj,
            "FUNCI_AUTOR": "1", "COMPET": compet, "QUINZ": str(fortnight)}, "VALOR")]
        print(f"     page statement {page_values}, sales total {total} in {rows} rows; "
              f"getERF {erf}")
        check(len(erf) == 3 and page_values == erf, "statement equals getERF's reply")
        check(total == erf[0] if erf else False, "sales total equals getERF's sales line")
        check(erf and erf[2] == erf[0] + erf[1], "net = sales - fee")

        # Markup in a name is shown as text, never run.
        cells = [td.text for td in driver.find_elements(By.CSS_SELECTOR, "#vendas td")]
        check(HOSTILE in cells, "name with <script> shown as text")
        try:
            driver.switch_to.alert
            check(False, "no script ran")
        except NoAlertPresentException:
            check(True, "no script ran")
        check("&lt;script&gt;" in driver.page_source, "markup escaped in the page source")
        driver.save_screenshot(os.path.join(SHOTS, "zx_web_vendas.png"))

        # Downloads.
        driver.find_element(By.ID, "csv").click()
        csv_path = wait_file(downloads, ".csv")
        check(csv_path is not None, "CSV downloaded")
        if csv_path:
            raw = open(csv_path, "rb").read()
            text = raw.decode("utf-8-sig")
            check(raw.startswith(b"\xef\xbb\xbf") and "Data;Funcionário;Empresa" in text,
                  "CSV: UTF-8 with BOM, semicolons, accents")
            last = [l for l in text.splitlines() if l.startswith("Total das Vendas")][-1]
            check(cents(last.split(";")[-1]) == total and HOSTILE in text,
                  "CSV holds the page's total and rows")
        driver.find_element(By.ID, "pdf").click()
        pdf_path = wait_file(downloads, ".pdf")
        check(pdf_path is not None, "PDF downloaded")
        if pdf_path:
            text = subprocess.run(["pdftotext", "-layout", pdf_path, "-"], capture_output=True,
                                  text=True).stdout
            net = driver.find_elements(By.CSS_SELECTOR, "#extrato tbody tr td")[-2].text
            check("VALOR LÍQUIDO A RECEBER" in text and net in text
                  and f"Competência {compet}" in text, "PDF text holds the statement")

        # Another merchant's data, asked by changing the address, is refused.
        driver.get(f"{root}vendas?empresa={other_cnpj}&compet={compet}&quinz=3")
        check("Acesso negado" in driver.find_element(By.ID, "titulo").text
              and "DROGARIA" not in driver.page_source, "another merchant's data refused")
        driver.get(f"{root}vendas.csv?empresa={other_cnpj}&compet={compet}")
        check("Acesso negado" in driver.page_source, "another merchant's CSV refused")

        # A POST without the session's token changes nothing.
        body = driver.find_element(By.TAG_NAME, "body")
        driver.execute_script(
            "var f=document.createElement('form');f.method='post';f.action='sair';"
            "document.body.appendChild(f);f.submit();")
        WebDriverWait(driver, 15).until(replaced(body))
        check("Pedido recusado" in driver.find_element(By.ID, "titulo").text,
              "logout without token refused")
        driver.get(root + "vendas")
        check(driver.find_elements(By.ID, "extrato"), "still signed in after the refused POST")

        # Phone width: nothing wider than the screen but the tables' own scroll boxes.
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
        driver.get(f"{root}vendas?compet={compet}&quinz={fortnight}")
        wide = driver.execute_script(
            "return document.documentElement.scrollWidth - window.innerWidth")
        check(wide <= 1, f"phone width: page does not scroll sideways ({wide} px)")
        driver.save_screenshot(os.path.join(SHOTS, "zx_web_vendas_celular.png"))
        desktop(driver)

        # Logout; the back button shows the login page, not the statement.
        driver.get(f"{root}vendas?compet={compet}&quinz={fortnight}")
        click_and_wait(driver, "sair")
        check(driver.find_elements(By.ID, "senha"), "logout shows the login page")
        driver.back()
        check(driver.find_elements(By.ID, "senha") and not driver.find_elements(By.ID, "extrato"),
              "back after logout shows the login page")

        # The employer's synthetic closing of the previous competence.
        sign_in(driver, root, EMPLOYER, EMPLOYER_PW)
        month = datetime.date.today().replace(day=1) - datetime.timedelta(days=1)
        compet2 = f"{month.month:02d}/{month.year}"
        driver.get(f"{root}fechamento?compet={compet2}&tipo=sint")
        foot = [td.text for td in driver.find_elements(By.CSS_SELECTOR, "#fechamento tfoot td")]
        payroll_cnpj = sqlite3.connect(db).execute(
            "SELECT EMPRE_USUAR FROM KV_USUARIO WHERE LOGIN_USUAR = ?", (EMPLOYER,)).fetchone()[0]
        nets = soap_values(base, "getFuncSint", {
            "LOGIN_USER": EMPLOYER, "SENHA_USER": EMPLOYER_PW, "CNPJ_INSTI": payroll_cnpj,
            "FUNCI_AUTOR": "1", "COMPET": compet2}, "VALOR_LIQUI")
        print(f"     employer {compet2}: page net {foot[-1] if foot else None}, "
              f"getFuncSint {len(nets)} employees")
        check(foot and nets and cents(foot[-1]) == sum(cents(v) for v in nets),
              "synthetic closing equals getFuncSint")
        driver.save_screenshot(os.path.join(SHOTS, "zx_web_fechamento.png"))
        driver.get(f"{root}fechamento?compet={compet2}&tipo=analit")
        check(len(driver.find_elements(By.CSS_SELECTOR, "#fechamento tbody tr")) >= len(nets),
              "analytic closing lists the instalments")
        driver.get(f"{root}vendas")
        check("Acesso negado" in driver.find_element(By.ID, "titulo").text,
              "an employer has no merchant statement")
        click_and_wait(driver, "sair")

        # Five wrong passwords in a row slow the user down.
        for _ in range(5):
            sign_in(driver, root, "PILAR", "1111")
        sign_in(driver, root, "PILAR", "8642")
        check("Tente novamente em" in driver.find_element(By.ID, "erro").text,
              "sixth try after five wrong passwords must wait")
    finally:
        driver.quit()
        proc.terminate()
        proc.wait(10)
        shutil.rmtree(work, ignore_errors=True)
    print(f"{len(failures)} failure(s) in {time.time() - started:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
