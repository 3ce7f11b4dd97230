
begin
  IF <frxDBDataset1."TIPOPORTES"> = 'D' then
    Memo2.Memo.Text := 'PORTES: DEBIDOS'
  else
    Memo2.Memo.Text := 'PORTES: PAGADOS'
end.